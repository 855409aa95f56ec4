/*
 * Tests how a path written on Windows is matched to a file under a local base folder.
 * windowspathparts() cuts off the drive or share and splits the rest, samenameignoringcase()
 * compares two names, and MaterialFinder uses such parts to look for the file. The finder gets its
 * folder listing and its folder test as functions, so one test can use real folders and another
 * can count the calls.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/windowspath.h"
#include "tempdir.h"

namespace {
using Parts = std::vector<std::string>;

// 表 and ソ end in the byte of "\".
const std::string hyo = "\x95\x5c", so = "\x83\x5c";

// The error code keeps a folder that cannot be opened from throwing; it gives an empty list.
std::vector<std::string> listfolder(const std::string &folder) {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto &e : std::filesystem::directory_iterator(folder, error))
    out.push_back(e.path().filename().string());
  return out;
}

bool isfolder(const std::string &path) {
  return std::filesystem::is_directory(path);
}
} // namespace

TEST(WindowsPath, PartsAfterTheDriveOrTheShare) {
  // A path without a drive letter or share gives nullopt, while a bare share gives an empty list.
  // Empty parts and "." are dropped, and the second byte of a two-byte character is not taken for
  // a separator.
  const std::pair<std::string, std::optional<Parts>> cases[] = {
      {"D:\\travel\\pics\\Beach.BMP", Parts{"travel", "pics", "Beach.BMP"}},
      {"c:\\a.jpg", Parts{"a.jpg"}},
      {"C:a.jpg", Parts{"a.jpg"}},
      {"C:/mixed\\seps/a.jpg", Parts{"mixed", "seps", "a.jpg"}},
      {"E:\\" + hyo + "\\" + so + "\\x.bmp", Parts{hyo, so, "x.bmp"}},
      {"E:\\" + hyo + so + ".bmp", Parts{hyo + so + ".bmp"}},
      {"\\\\server\\share\\pics\\a.jpg", Parts{"pics", "a.jpg"}},
      {"\\\\server\\share", Parts{}},
      {"C:\\\\double\\.\\a.jpg", Parts{"double", "a.jpg"}},
      {"a.jpg", std::nullopt},
      {"pics\\a.jpg", std::nullopt},
      {"/home/u/a.jpg", std::nullopt},
      {"\\a.jpg", std::nullopt},
      {"1:\\a.jpg", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto &[path, parts] : cases)
    EXPECT_EQ(windowspathparts(path), parts) << path;
}

TEST(WindowsPath, NamesCompareAsWindowsComparesThem) {
  // Case is ignored in full-width, Greek and Cyrillic letters too, but a full-width letter differs
  // from its plain form, katakana from hiragana, and a trailing space counts.
  const std::tuple<const char *, const char *, bool> cases[] = {
      {"Beach.BMP", "beach.bmp", true},   {"ＡＢＣ.jpg", "ａｂｃ.JPG", true},
      {"ΑΒΓ.jpg", "αβγ.jpg", true},       {"ЁЖ.jpg", "ёж.jpg", true},
      {"表.jpg", "表.jpg", true},         {"beach.bmp", "beach.bmq", false},
      {"ａ.jpg", "a.jpg", false},         {"アイ.jpg", "あい.jpg", false},
      {"beach.bmp", "beach.bmp ", false},
  };
  for (auto [a, b, same] : cases)
    EXPECT_EQ(samenameignoringcase(a, b), same) << a << " / " << b;
}

TEST(WindowsPath, FoundByTheLongestTailEachPartIgnoringCase) {
  TempDir dir;
  // The two spellings of two.jpg need a file system that tells case apart; elsewhere the second
  // would overwrite the first.
  const auto make = [&](const std::string &path) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(path)).parent_path());
    writebytes(dir.file(path), "x");
  };
  make("旅行/Pics/beach.bmp");
  make("pics/beach.bmp"); // a shorter tail: the longer one wins
  make("beach.bmp");
  make("only/here.jpg");
  make("Two.jpg");
  make("two.jpg"); // two spellings: the exact one first
  make("folder.jpg/inside.jpg");
  make("表示/ソフト.JPG");
  MaterialFinder finder(dir.path().string(), listfolder, isfolder);
  // Parts are dropped from the front until a file fits: other/pics/Beach.BMP fails, then
  // pics/Beach.BMP finds pics/beach.bmp. TWO.jpg matches neither spelling exactly, and the
  // expected Two.jpg must not depend on the order of the listing, which the standard library
  // leaves open.
  const std::pair<Parts, std::string> cases[] = {
      {{"旅行", "pics", "Beach.BMP"}, "旅行/Pics/beach.bmp"},
      {{"other", "pics", "Beach.BMP"}, "pics/beach.bmp"},
      {{"x", "y", "BEACH.bmp"}, "beach.bmp"},
      {{"only", "here.jpg"}, "only/here.jpg"},
      {{"elsewhere", "HERE.jpg"}, ""}, // a tail must start from the base folder
      {{"two.jpg"}, "two.jpg"},
      {{"Two.jpg"}, "Two.jpg"},
      {{"TWO.jpg"}, "Two.jpg"},
      {{"folder.jpg"}, ""}, // a folder is not the file
      {{"表示", "ソフト.jpg"}, "表示/ソフト.JPG"},
      {{"missing.jpg"}, ""},
      {{}, ""},
  };
  for (const auto &[parts, want] : cases) {
    const auto found = finder.find(parts);
    // An empty expected path stands for nothing found, so both sides are brought to an empty
    // string.
    EXPECT_EQ(found.value_or(""), want.empty() ? "" : dir.file(want))
        << (parts.empty() ? "" : parts.back());
  }
}

TEST(WindowsPath, EachFolderIsListedOnce) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("pics"));
  for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
    writebytes(dir.file(std::string("pics/") + name), "x");
  int listed = 0;
  int examined = 0;
  MaterialFinder finder(
      dir.path().string(),
      [&](const std::string &folder) {
        ++listed;
        return listfolder(folder);
      },
      [&](const std::string &path) {
        ++examined;
        return isfolder(path);
      });
  // The base has no folder "old", so the search falls back to pics/ and the name. d.jpg matches no
  // listed name, so it costs neither a new listing nor a folder test.
  for (const char *name : {"A.JPG", "b.jpg", "C.jpg", "d.jpg"})
    finder.find({"old", "pics", name});
  EXPECT_EQ(listed, 2) << "the base and pics, once each";
  EXPECT_EQ(examined, 1 + 3) << "pics once, and the three files found";
}
