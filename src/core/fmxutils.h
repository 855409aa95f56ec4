// Copying material files: the save window's copy into one folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/safefile.h"
#include "core/sld0.h"

// File attribute bits as the slide-show files were made with.
enum : unsigned {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faDirectory = 0x10,
  faArchive = 0x20,
};

// The attributes of a native file name: a folder, a file we may not write
// (read-only), a dot name (hidden), a regular file (archive). A name whose
// attributes cannot be read has every bit set, so a destination that does
// not exist counts as a folder.
unsigned fileattributes(const std::string &name);
// Whether every bit of mask is among the attributes of name.
bool attrtest(const std::string &name, unsigned mask);

// Told the bytes copied so far of all there is to copy; false cancels.
using CopyProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Copies source to dest (native names). A relative dest is taken against the
// current folder; a dest that is a folder, or does not exist, gets the
// source's file name appended. The copy goes to a temporary file beside the
// destination and replaces it only when complete, so a failure or a cancel
// leaves no partial file and any older file of that name as it was.
// Raises "ﾌｧｲﾙ %s は開けません" with source as passed, "ﾌｧｲﾙ %s を作成できません"
// with the full destination (also when it is the source itself), or the file
// error of a failed read or write. Returns false when progress cancelled.
// Memory stays constant whatever the file size.
bool filecopy(const std::string &source, const std::string &dest, const CopyProgress &progress = {},
              const WriteFn &write = {});

// Copies the files in order into folder; progress counts over all of them
// (sizes taken at the start). Stops at the first error, keeping what was
// copied before it. Returns false when progress cancelled.
bool copyfiles(const std::vector<std::string> &sources, const std::string &folder,
               const CopyProgress &progress = {}, const WriteFn &write = {});

// A file to copy and the name it gets in the folder; an empty name keeps its
// own.
struct NamedCopy {
  std::string source, name;
};
// As copyfiles, each file under its given name: a material found under
// another spelling is copied under the name the slide file gives it.
bool copyfilesas(const std::vector<NamedCopy> &copies, const std::string &folder,
                 const CopyProgress &progress = {}, const WriteFn &write = {});

// Refuses the copies (native names) into folder that would destroy a
// file, before anything is copied: a folder that is an existing file (every
// material would replace it in turn), two different files of one name, or a
// file of that name already in the folder with other bytes (each judged
// under the name it gets there). Files with the
// same bytes are no clash; sources that cannot be read are left to the copy
// to report. Raises a message naming the clashes.
void checkcopy(const std::vector<NamedCopy> &copies, const std::string &folder);

// The materials the save window copies into savefolder (table text): of
// entries 0 to the last used frame, the picture then the sound, skipping
// empty fields and those whose folder part is savefolder byte for byte. A
// file named by several frames appears once per frame.
std::vector<std::string> materiallist(const SlideTable &t, const std::string &savefolder);
