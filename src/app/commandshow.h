// The slide file of a command-line mode, opened as the editor opens one.
#pragma once

#include <QString>
#include <string>

#include "core/sldread.h"

// A path given on the command line: relative to the folder the command was
// typed in (the launcher tells it, as it starts the program in its working
// folder). Native.
std::string commandpath(const QString &path);

// Reads the slide file into gfile. Opened, its folder becomes the current
// folder, where the bare names of a show saved without folders are, and the
// one its Windows paths' materials are looked for under.
SldLoad loadcommandshow(const std::string &show);
