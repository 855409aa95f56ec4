// The display's colour profile, as the X desktop names it: the ICC bytes in
// the root window's _ICC_PROFILE property (set by colord or the desktop's
// colour settings).
#pragma once

#include <QByteArray>

// The profile of the display the program shows on; empty on another
// platform than X, or when the desktop names none.
QByteArray desktopdisplayprofile();

// The profile the X display xdisplay (":0"; nullptr for $DISPLAY) names on
// its first screen's root window; empty when it cannot be reached or names
// none. Read through a connection of its own, from any thread.
QByteArray xdisplayprofile(const char *xdisplay);
