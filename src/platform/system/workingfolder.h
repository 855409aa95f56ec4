// The program's working folder (the current folder): where bare names in a
// slide file are looked for, and where its own files live.
#pragma once

#include <string>

// The working folder, a native name ending in the separator.
std::string workingfolder();
