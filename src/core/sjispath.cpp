/*
 * Every split rests on one byte scan, lastseparator: folderpart and namepart cut at the position
 * it returns, and pathformode rebuilds a path from namepart.
 */
#include "core/sjispath.h"

std::size_t lastseparator(std::string_view path) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    // 表 is the bytes 95 5C: skipping the 5C keeps it from counting as "\".
    if (issjislead(b))
      ++i; // the next byte belongs to this character, whatever it is
    else if (b == '\\' || b == '/')
      found = i;
  }
  return found;
}

std::string folderpart(std::string_view path) {
  const auto at = lastseparator(path);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string namepart(std::string_view path) {
  const auto at = lastseparator(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string pathformode(const std::string &path, PathMode mode, const std::string &savefolder) {
  if (mode == PathMode::keep || path.empty())
    return path;
  std::string name = namepart(path);
  // A path ending in a separator has no name, so replace gives an empty text, not the bare folder.
  if (mode == PathMode::strip || name.empty())
    return name;
  const char joint = savefolder.find('/') != std::string::npos ? '/' : '\\';
  return savefolder + joint + name;
}
