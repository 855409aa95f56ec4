// Where the file a path held in the table is opened: every window, both
// shows, the export and the save window's copy ask here.
//
// The path as written, unless it is a Windows path (drive letter or
// \\server\share) that names nothing here: then its file is looked for under
// the slide file's folder by the path's tail (see core/windowspath.h). Bare
// names and relative paths stay relative to the current folder. The table
// keeps its bytes; only the file opened changes. Each path is looked up once
// per slide file loaded. Safe to call from any thread.
#pragma once

#include <string>

// The slide file whose folder holds its materials (native name; empty for
// none); forgets what was found for the one before.
void findmaterialsbeside(const std::string &slidefile);

// The native file name to open for a table path.
std::string materialfile(const std::string &cp932path);

struct MaterialLookup {
  enum Found { aswritten, elsewhere, missing } found = missing;
  std::string file; // native: as written, or where it was found elsewhere
};
// What became of a table path: found as written, found elsewhere (and
// where), or missing. Unlike materialfile, bare names are checked too.
MaterialLookup lookupmaterial(const std::string &cp932path);
