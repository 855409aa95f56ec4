// Bringing one of the program's windows up: shown, raised and made active, as
// a window that is already open but behind others must come to the front. A
// minimised window comes back in the state it had (maximised or full-screen
// included), so the user is never left without a visible window.
#pragma once

class QWidget;

void bringup(QWidget *window);
