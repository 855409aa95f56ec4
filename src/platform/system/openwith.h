// Handing a file to the program the desktop associates with it.
#pragma once

#include <QString>
#include <string>

// Opens the file through the desktop; false when nothing could take it. The
// path goes as a file URL, never through a command line.
bool shellopen(const QString &path);

// The shows' hand-over: a file named by table text (CP932), a relative name
// taken from the current folder.
void shellopentable(const std::string &path);
