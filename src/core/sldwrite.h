// Writing slide files: the whole table, or the header and a list of frames.
#pragma once

#include <string>
#include <vector>

#include "core/safefile.h"
#include "core/sjispath.h"
#include "core/sld0.h"

// The file's bytes for entries 0..last, paths put out by the mode. A field
// that would put out CR or LF raises an error naming its frame: the format
// cannot carry it.
std::string sldbytes(const SlideTable &t, int last, PathMode mode, const std::string &savefolder);

// Saves entries 0 to the last used frame (picture or movie) to path, a native
// file name. Writes nothing and returns false when no frame is used; raises
// sldbytes' error, leaving the old file as it was, for a field holding a
// line end, and the platform's file error when the file cannot be written.
bool writesld(const SlideTable &t, const std::string &path, PathMode mode,
              const std::string &savefolder, const WriteFn &write = {});

// The extraction file: the header, then the listed frames in list order, all
// as held. Frame numbers lie in 0..999. A line end is refused as in
// sldbytes.
std::string extractbytes(const SlideTable &t, const std::vector<int> &frames);
void writeextract(const SlideTable &t, const std::string &path, const std::vector<int> &frames,
                  const WriteFn &write = {});
