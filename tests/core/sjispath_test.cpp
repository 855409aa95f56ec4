/*
 * Checks that splitting a path works on Shift-JIS bytes, where 0x5C may be the second half of a
 * character and then separates nothing, and that slash and backslash both separate. The second
 * test runs paths through the three path modes and compares the text that would be written.
 */
#include <gtest/gtest.h>

#include "core/sjispath.h"

namespace {
// C:\写真\表紙.jpg in Shift-JIS: the second byte of 表 is 0x5C.
const std::string hyoushi = "C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg";
const std::string hyoushiname = "\x95\x5C\x8E\x86.jpg";
} // namespace

TEST(SjisPath, TheSeparatorSearchSkipsSecondBytes) {
  EXPECT_EQ(namepart(hyoushi), hyoushiname);
  EXPECT_EQ(folderpart(hyoushi), "C:\\\x8E\xCA\x90\x5E");
  EXPECT_EQ(namepart("\x83\x5C\x83\x74\x83\x67"), "\x83\x5C\x83\x74\x83\x67")
      << "ソフト has no separator";
  EXPECT_EQ(folderpart("a.jpg"), "");
  EXPECT_EQ(namepart("/home/u/pics/a.jpg"), "a.jpg");
  EXPECT_EQ(folderpart("/home/u/pics/a.jpg"), "/home/u/pics");
  EXPECT_EQ(namepart("C:\\pics/mixed\\b.bmp"), "b.bmp");
}

TEST(SjisPath, PathModes) {
  struct Case {
    std::string path;
    PathMode mode;
    std::string folder;
    std::string written;
  };
  // Replace joins with a separator even when the folder already ends in one, so "D:\show\" gives
  // two backslashes. A path without a name part gives "" and not the bare folder. The separator
  // added follows the new folder's style, not the old path's.
  const Case cases[] = {
      {"C:\\pics\\spring\\a.jpg", PathMode::keep, "", "C:\\pics\\spring\\a.jpg"},
      {"C:\\pics\\spring\\a.jpg", PathMode::strip, "", "a.jpg"},
      {"a.jpg", PathMode::strip, "", "a.jpg"},
      {"", PathMode::strip, "", ""},
      {hyoushi, PathMode::strip, "", hyoushiname},
      {"C:\\pics\\spring\\a.jpg", PathMode::replace, "D:\\show", "D:\\show\\a.jpg"},
      {"C:\\pics\\spring\\a.jpg", PathMode::replace, "D:\\show\\", "D:\\show\\\\a.jpg"},
      {"", PathMode::replace, "D:\\show", ""},
      {"C:\\pics\\", PathMode::replace, "D:\\show", ""},
      {"a.jpg", PathMode::replace, "D:\\show", "D:\\show\\a.jpg"},
      {"C:\\pics\\a.jpg", PathMode::replace, "/home/u/show", "/home/u/show/a.jpg"},
      {"/home/u/pics/a.jpg", PathMode::replace, "D:\\show", "D:\\show\\a.jpg"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(pathformode(c.path, c.mode, c.folder), c.written)
        << c.path << " mode " << static_cast<int>(c.mode) << " " << c.folder;
}
