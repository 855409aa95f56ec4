// The display's colour profile, as the X desktop names it: the ICC bytes in
// the root window's _ICC_PROFILE property (set by colord or the desktop's
// colour settings). Empty on another platform, with no X connection, or
// when the desktop names none.
#pragma once

#include <QByteArray>

QByteArray desktopdisplayprofile();
