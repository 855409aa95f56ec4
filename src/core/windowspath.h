// Materials of a show made on Windows: a path such as D:\旅行\pics\Beach.BMP
// names nothing on this machine, but its file is often under the slide
// file's folder, copied along with it. These rules find it there.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parts after the root of a Windows path (a drive letter, or
// \\server\share), split at "\" and "/" as separators (never the second byte
// of a Shift-JIS character): D:\旅行\pics\Beach.BMP gives 旅行, pics,
// Beach.BMP. Nothing for any other path: a bare name, a relative path or a
// path of this machine.
std::optional<std::vector<std::string>> windowspathparts(std::string_view cp932path);

// Whether two UTF-8 names are the same name as Windows compares them: letter
// case ignored for the letters Shift-JIS holds (Latin, full-width Latin,
// Greek, Cyrillic).
bool samenameignoringcase(std::string_view a, std::string_view b);

// The names in a folder (native); empty when it cannot be read.
using ListFolder = std::function<std::vector<std::string>(const std::string &folder)>;
// Whether a native path names a folder. Asked only of the names that match,
// so a folder of many files is only read, never examined file by file.
using IsFolder = std::function<bool(const std::string &path)>;

// Finds Windows paths' files under one folder by their tails, longest first
// (旅行\pics\Beach.BMP, then pics\Beach.BMP, then Beach.BMP), each part
// matched ignoring letter case. Each folder is listed once, however many
// paths are looked for in it. Where several entries match a part, the one
// spelled exactly so comes first, then the others in name order.
class MaterialFinder {
public:
  // base: a native folder name, without a trailing separator.
  MaterialFinder(std::string base, ListFolder list, IsFolder isfolder);

  // parts: native (UTF-8) names, as windowspathparts gives them converted.
  // The native path of the file found; nothing when no tail names a file.
  std::optional<std::string> find(const std::vector<std::string> &parts);

private:
  // Entries by their case-folded name.
  using Folder = std::multimap<std::string, std::string>;
  const Folder &folder(const std::string &path);
  std::optional<std::string> walk(const std::string &from, const std::vector<std::string> &parts,
                                  std::size_t next);

  std::string base_;
  ListFolder list_;
  IsFolder isfolder_;
  std::map<std::string, Folder> folders_;
  std::map<std::string, bool> isfolders_; // of the names matched on the way
};
