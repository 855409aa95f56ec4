// An INI file held as its lines, read and changed like the Windows profile
// functions: section and key names match without regard to letter case, the
// first match counts, values are raw bytes with the blanks around them
// trimmed, and writing one key keeps every other line as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

class IniFile {
public:
  explicit IniFile(const std::string &bytes = {});

  std::optional<std::string> read(const std::string &section, const std::string &key) const;
  void write(const std::string &section, const std::string &key, const std::string &value);
  std::string bytes() const;

private:
  struct Line {
    std::string text;
    std::string end; // "\r\n", "\n" or empty for a last line without one
  };

  std::optional<std::size_t> findsection(const std::string &section) const;
  std::optional<std::size_t> findkey(std::size_t sectionline, const std::string &key) const;
  std::string newline() const;

  std::vector<Line> lines_;
};
