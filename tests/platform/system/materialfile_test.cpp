#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "../../core/tempdir.h"
#include "platform/system/materialfile.h"

namespace fs = std::filesystem;

namespace {
// Shift-JIS: 表 and ソ end in the byte of "\"; 旅行.
const std::string hyo = "\x95\x5c", so = "\x83\x5c", ryoko = "\x97\xb7\x8d\x73";

void make(const fs::path &file) {
  fs::create_directories(file.parent_path());
  writebytes(file.string(), "x");
}
} // namespace

// A show copied from Windows with its folder: show/the.sld beside pics/.
class MaterialFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    make(dir.path() / "show/旅行/Pics/Beach.bmp");
    make(dir.path() / "show/pics/beach.bmp");
    make(dir.path() / "show/表/ソフト.jpg");
    make(dir.path() / "show/Cover.JPG");
    make(dir.path() / "show/cover.jpg");
    make(dir.path() / "show/bgm.MID");
    make(dir.path() / "here/bare.jpg");
    make(dir.path() / "elsewhere/pics/beach.bmp");
    writebytes(dir.file("show/the.sld"), "");
    findmaterialsbeside(dir.file("show/the.sld"));
  }
  void TearDown() override { findmaterialsbeside({}); }
  std::string in(const std::string &path) const { return dir.file(path); }
  TempDir dir;
};

TEST_F(MaterialFileTest, WindowsPathsAreFoundBesideTheSlideFile) {
  const std::pair<std::string, std::string> cases[] = {
      // The longest tail first, each part in any letter case.
      {"D:\\" + ryoko + "\\pics\\BEACH.BMP", in("show/旅行/Pics/Beach.bmp")},
      {"D:\\old\\pics\\Beach.BMP", in("show/pics/beach.bmp")},
      {"d:/old/PICS/beach.bmp", in("show/pics/beach.bmp")},
      {"\\\\server\\share\\pics\\beach.bmp", in("show/pics/beach.bmp")},
      {"\\\\server\\share\\beach.bmp", ""}, // no beach.bmp in show/ itself
      // "\" as the second byte of a character is not a separator.
      {"E:\\x\\" + hyo + "\\" + so + "\x83\x74\x83\x67.JPG", in("show/表/ソフト.jpg")},
      // Two spellings: the exact one.
      {"C:\\Cover.JPG", in("show/Cover.JPG")},
      {"C:\\cover.jpg", in("show/cover.jpg")},
      {"C:\\COVER.jpg", in("show/Cover.JPG")},
      {"C:\\music\\bgm.mid", in("show/bgm.MID")},
      {"C:\\gone.jpg", ""},
  };
  for (const auto &[path, want] : cases) {
    const MaterialLookup lookup = lookupmaterial(path);
    EXPECT_EQ(lookup.found, want.empty() ? MaterialLookup::missing : MaterialLookup::elsewhere)
        << path;
    EXPECT_EQ(materialfile(path), want.empty() ? path : want) << path;
    EXPECT_TRUE(want.empty() || lookup.file == want) << lookup.file;
  }
}

TEST_F(MaterialFileTest, PathsThatExistAsWrittenAndBareNamesAreOpenedAsToday) {
  const QString before = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(in("here")));
  // A file named with a drive letter here exists as written: it wins.
  make(dir.path() / "here/C:\\pics\\beach.bmp");
  const std::pair<std::string, MaterialLookup::Found> cases[] = {
      {"C:\\pics\\beach.bmp", MaterialLookup::aswritten},
      {in("elsewhere/pics/beach.bmp"), MaterialLookup::aswritten},
      {"bare.jpg", MaterialLookup::aswritten},
      {"Cover.JPG", MaterialLookup::missing}, // bare names are not looked for beside the show
      {"pics\\beach.bmp", MaterialLookup::missing},
      {in("elsewhere/pics/gone.bmp"), MaterialLookup::missing},
  };
  for (const auto &[path, found] : cases) {
    EXPECT_EQ(materialfile(path), path) << path;
    EXPECT_EQ(lookupmaterial(path).found, found) << path;
  }
  QDir::setCurrent(before);
}

TEST_F(MaterialFileTest, LookedUpOncePerLoad) {
  const std::string old = "D:\\old\\pics\\new.bmp";
  EXPECT_EQ(materialfile(old), old);
  make(dir.path() / "show/pics/new.bmp");
  EXPECT_EQ(materialfile(old), old) << "what a load found stays until the next";
  findmaterialsbeside(in("show/the.sld"));
  EXPECT_EQ(materialfile(old), in("show/pics/new.bmp"));
  findmaterialsbeside({});
  EXPECT_EQ(lookupmaterial(old).found, MaterialLookup::missing) << "no slide file, no folder";
}
