// The screen the full-screen shows open on: the one chosen in the range
// dialog while it is connected (a projector is usually a second screen),
// otherwise the one the editor stands on.
#pragma once

#include <QString>

class QScreen;
class QWidget;

// The name of the screen chosen in the range dialog; empty until one is.
extern QString chosenscreen;

QScreen *showscreen();

// Puts a hidden show window on the show screen, full screen and covering
// exactly that screen. A window already shown stays where it is.
void placeonshowscreen(QWidget *show);
