#include "core/windowspath.h"

#include <algorithm>
#include <utility>

#include "core/sjispath.h"

namespace {
bool isasciiletter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The parts of path split at its separators, skipping empty parts and ".".
std::vector<std::string> splitparts(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  const auto close = [&] {
    if (!part.empty() && part != ".")
      parts.push_back(part);
    part.clear();
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    if (issjislead(b) && i + 1 < path.size()) {
      part += path.substr(i, 2);
      ++i;
    } else if (b == '\\' || b == '/') {
      close();
    } else {
      part += path[i];
    }
  }
  close();
  return parts;
}

// The next code point of UTF-8 text at i, advancing i; a stray byte stands
// for itself.
char32_t nextcodepoint(std::string_view s, std::size_t &i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (length <= 1 || i + static_cast<std::size_t>(length) > s.size()) {
    ++i;
    return b;
  }
  char32_t c = b & (0x7F >> length);
  for (int k = 1; k < length; ++k)
    c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
  i += static_cast<std::size_t>(length);
  return c;
}

// Upper case of the letters whose case Windows ignores in a Shift-JIS name.
char32_t upper(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'ａ' && c <= U'ｚ'))
    return c - 0x20;
  if (c == U'ς')
    return U'Σ';
  if (c >= U'α' && c <= U'ω')
    return c - 0x20;
  if (c >= U'а' && c <= U'я')
    return c - 0x20;
  if (c == U'ё')
    return U'Ё';
  return c;
}

std::string folded(std::string_view name) {
  std::u32string out;
  for (std::size_t i = 0; i < name.size();)
    out += upper(nextcodepoint(name, i));
  // As bytes only for ordering and comparing: the folded text is never shown.
  std::string bytes;
  for (char32_t c : out)
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes += static_cast<char>((c >> shift) & 0xFF);
  return bytes;
}
} // namespace

std::optional<std::vector<std::string>> windowspathparts(std::string_view cp932path) {
  if (cp932path.size() >= 2 && isasciiletter(cp932path[0]) && cp932path[1] == ':')
    return splitparts(cp932path.substr(2));
  if (cp932path.starts_with("\\\\")) {
    std::vector<std::string> parts = splitparts(cp932path.substr(2));
    // The server and the share are the root.
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(
                                                   std::min<std::size_t>(2, parts.size())));
    return parts;
  }
  return std::nullopt;
}

bool samenameignoringcase(std::string_view a, std::string_view b) {
  return folded(a) == folded(b);
}

MaterialFinder::MaterialFinder(std::string base, ListFolder list, IsFolder isfolder)
    : base_(std::move(base)), list_(std::move(list)), isfolder_(std::move(isfolder)) {}

const MaterialFinder::Folder &MaterialFinder::folder(const std::string &path) {
  const auto found = folders_.find(path);
  if (found != folders_.end())
    return found->second;
  Folder entries;
  for (std::string &name : list_(path))
    entries.emplace(folded(name), std::move(name));
  return folders_.emplace(path, std::move(entries)).first->second;
}

std::optional<std::string> MaterialFinder::walk(const std::string &from,
                                                const std::vector<std::string> &parts,
                                                std::size_t next) {
  const std::string &want = parts[next];
  const bool last = next + 1 == parts.size();
  const auto [begin, end] = folder(from).equal_range(folded(want));
  std::vector<const std::string *> candidates;
  for (auto it = begin; it != end; ++it)
    candidates.push_back(&it->second);
  std::sort(candidates.begin(), candidates.end(), [&](const std::string *a, const std::string *b) {
    return std::pair(*a != want, *a) < std::pair(*b != want, *b);
  });
  for (const std::string *name : candidates) {
    const std::string path = from + '/' + *name;
    // A folder on the way is asked about once; a file is asked once anyway.
    const auto known = isfolders_.find(path);
    const bool folder = known != isfolders_.end() ? known->second : isfolder_(path);
    if (!last)
      isfolders_.emplace(path, folder);
    if (folder == last)
      continue; // the file is not a folder, a folder on the way is
    if (last)
      return path;
    if (auto found = walk(path, parts, next + 1))
      return found;
  }
  return std::nullopt;
}

std::optional<std::string> MaterialFinder::find(const std::vector<std::string> &parts) {
  for (std::size_t first = 0; first < parts.size(); ++first) {
    const std::vector<std::string> tail(parts.begin() + static_cast<std::ptrdiff_t>(first),
                                        parts.end());
    if (auto found = walk(base_, tail, 0))
      return found;
  }
  return std::nullopt;
}
