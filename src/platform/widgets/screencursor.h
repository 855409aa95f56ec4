// The program-wide mouse cursor, which wins over every window's own cursor.
#pragma once

#include <Qt>

// Sets it; Qt::ArrowCursor returns every window to its own cursor.
void setscreencursor(Qt::CursorShape shape);
