// Handing a file to the program the desktop associates with it.
#pragma once

#include <QString>

// Opens the file through the desktop; false when nothing could take it. The
// path goes as a file URL, never through a command line.
bool shellopen(const QString &path);
