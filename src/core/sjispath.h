// Paths held as Shift-JIS bytes: finding the folder separator without taking
// the second byte of a double-byte character (as in 表 or ソ) for a "\".
#pragma once

#include <string>
#include <string_view>

// A byte that starts a double-byte character in Shift-JIS (CP932).
constexpr bool issjislead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Position of the last "\" or "/" that is a separator, or npos.
std::size_t lastseparator(std::string_view path);

// The text before the last separator; empty when there is none.
std::string folderpart(std::string_view path);

// The text after the last separator; the whole text when there is none.
std::string namepart(std::string_view path);

// How the writers put paths out.
enum class PathMode { keep = 1, strip = 2, replace = 3 };

// Keep: the path as held. Strip: the file name alone. Replace: savefolder and
// the file name, joined with "\" as typed (a folder containing "/" is a folder
// of this machine and is joined with "/"). An empty path stays empty.
std::string pathformode(const std::string &path, PathMode mode, const std::string &savefolder);
