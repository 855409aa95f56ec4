// Work done ahead of the user (the next show picture, the editor's
// neighbours, the list's next pages) runs at a lower priority than the
// window's own thread, so on a busy machine it never holds up a reveal tick
// or a click: it takes what the window leaves.
#pragma once

// Lowers the calling thread's priority (nice 10) and marks it as working
// ahead; threads it starts inherit the priority.
void asbackgroundwork();

// Whether the calling thread works ahead: it then keeps to one core (a
// decoder does not start a second thread to finish sooner).
bool inbackground();
