// What the program's command line asks before any window opens: the help,
// the version, the modes without a window, and a refusal of an option it
// does not know. None of them needs a display.
#pragma once

#include <optional>

// The name and version the program gives itself.
extern const char *const programversion;

// The exit code when the command line is answered without the editor;
// nothing when the editor is to start.
std::optional<int> answercommandline(int argc, char *argv[]);
