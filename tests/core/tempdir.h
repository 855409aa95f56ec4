// A fresh folder for a test's files, removed afterwards.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Owns one newly made folder under the system's temporary directory: the constructor creates it,
// and the destructor removes it with whatever the test put inside. The free functions below write,
// read and list files by path.
class TempDir {
public:
  TempDir() {
    std::string name = (std::filesystem::temp_directory_path() / "quillane-XXXXXX").string();
    path_ = ::mkdtemp(name.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // A copy would hold the same path, and the first of the two destroyed would remove the folder
  // under the other.
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  std::string file(const std::string &name) const { return (path_ / name).string(); }
  const std::filesystem::path &path() const { return path_; }

private:
  std::filesystem::path path_;
};

inline void writebytes(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readbytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names in a folder, sorted: to see that no temporary file stays behind.
inline std::vector<std::string> listing(const std::filesystem::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order; sorted, two listings can be compared with ==.
  std::sort(names.begin(), names.end());
  return names;
}
