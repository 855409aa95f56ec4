/*
 * Splits the bytes of an INI file into lines, each kept with its own line end, and finds sections
 * and keys by scanning those lines again on each call. read and write share findsection and
 * findkey, so both settle on the same first match. write changes or adds lines in memory only; the
 * caller gets the result from bytes.
 */
#include "core/inifile.h"

#include <algorithm>
#include <string_view>

namespace {
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool sameword(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string_view> sectionname(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() != '[')
    return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos)
    return std::nullopt;
  // Text after the bracket is ignored and blanks inside it are trimmed, so "[ Main ] x" is named
  // "Main".
  return trim(line.substr(1, close - 1));
}

// The key of a "key=value" line; comments and other lines have none.
std::optional<std::string_view> keyname(std::string_view line) {
  const auto t = trim(line);
  if (t.empty() || t.front() == ';')
    return std::nullopt;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos)
    return std::nullopt;
  return trim(line.substr(0, eq));
}
} // namespace

IniFile::IniFile(const std::string &bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    auto lf = bytes.find('\n', at);
    Line line;
    if (lf == std::string::npos) {
      line.text = bytes.substr(at);
      at = bytes.size();
    } else {
      line.text = bytes.substr(at, lf - at);
      line.end = "\n";
      at = lf + 1;
    }
    // The CR moves from the text to the line end, so values come out without it and bytes can
    // still put it back.
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.end = "\r" + line.end;
    }
    lines_.push_back(std::move(line));
  }
}

std::optional<std::size_t> IniFile::findsection(const std::string &section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (auto name = sectionname(lines_[i].text); name && sameword(*name, section))
      return i;
  return std::nullopt;
}

std::optional<std::size_t> IniFile::findkey(std::size_t sectionline, const std::string &key) const {
  // The search stops at the next section line, so a key is not picked up from a later section,
  // even one of the same name.
  for (std::size_t i = sectionline + 1; i < lines_.size() && !sectionname(lines_[i].text); ++i)
    if (auto name = keyname(lines_[i].text); name && sameword(*name, key))
      return i;
  return std::nullopt;
}

std::optional<std::string> IniFile::read(const std::string &section, const std::string &key) const {
  const auto s = findsection(section);
  if (!s)
    return std::nullopt;
  const auto k = findkey(*s, key);
  if (!k)
    return std::nullopt;
  const std::string &text = lines_[*k].text;
  // keyname matched this line, so it has a "=". Only the first one divides it: "a = b=c" reads as
  // "b=c".
  return std::string(trim(std::string_view(text).substr(text.find('=') + 1)));
}

std::string IniFile::newline() const {
  // New lines follow the file's own line ends; Windows' CR LF for a new file.
  // A lone CR (a last line cut short) ends no line when read back.
  for (const auto &line : lines_)
    if (line.end.ends_with('\n'))
      return line.end;
  return "\r\n";
}

void IniFile::write(const std::string &section, const std::string &key, const std::string &value) {
  const std::string nl = newline();
  // Without this, a line appended after an unfinished last line would run on from it.
  if (!lines_.empty() && !lines_.back().end.ends_with('\n'))
    lines_.back().end = nl;

  const auto s = findsection(section);
  if (!s) {
    lines_.push_back({"[" + section + "]", nl});
    lines_.push_back({key + "=" + value, nl});
    return;
  }
  if (const auto k = findkey(*s, key)) {
    std::string &text = lines_[*k].text;
    // The key keeps the file's spelling but loses the blanks around it: writing 5 over "Size = 3"
    // gives "Size=5". The new string is complete before text is overwritten, so the view into text
    // stays valid while it is needed.
    text = std::string(trim(std::string_view(text).substr(0, text.find('=')))) + "=" + value;
    return;
  }
  // After the section's last line that is not blank.
  std::size_t after = *s;
  // A new key thus lands before the blank lines that part this section from the next. Comments
  // count as not blank, and an empty section takes the key right after its header.
  for (std::size_t i = *s + 1; i < lines_.size() && !sectionname(lines_[i].text); ++i)
    if (!trim(lines_[i].text).empty())
      after = i;
  lines_.insert(lines_.begin() + static_cast<long>(after) + 1, Line{key + "=" + value, nl});
}

std::string IniFile::bytes() const {
  std::string out;
  for (const auto &line : lines_)
    out += line.text + line.end;
  return out;
}
