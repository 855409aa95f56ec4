// Work done ahead of the user (the next show picture, the editor's
// neighbours, the list's next pages) runs at a lower priority than the
// window's own thread and keeps to one core: it has a frame's interval or a
// pause of the user's to finish in, and on a busy machine it must not hold up
// a reveal tick or a click.
#pragma once

// Lowers the calling thread's priority (nice 10; threads it starts inherit
// it) and marks it as working ahead.
void markworkahead();

// Whether the calling thread works ahead: a decoder then starts no second
// thread to finish sooner.
bool isworkahead();
