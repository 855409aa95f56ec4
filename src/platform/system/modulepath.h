// Where the program's modules (media, video export) are looked for.
#pragma once

#include <QString>

// Beside the program, then in the folder QUILLANE_MODULE_DIR names (the
// build's, for the tests and benchmarks).
QString modulepath(const QString &filename);
