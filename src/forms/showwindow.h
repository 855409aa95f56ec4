// Bringing one of the program's windows up: shown, raised and made active, as
// a window that is already open but behind others must come to the front.
#pragma once

class QWidget;

void showwindow(QWidget *window);
