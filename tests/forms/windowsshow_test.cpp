// A show made on Windows, copied here with its folder: its C:\ paths are
// found beside it by the windows, and the save window makes it portable.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "forms/sld7.h"
#include "listfixture.h"
#include "platform/system/materialfile.h"

namespace fs = std::filesystem;

namespace {
// CP932, CR LF; 表紙 is 95 5C 8E 86, with a "\" as its second byte.
const std::string oldshow = "\r\n-1\r\nC:\\MUSIC\\Bgm.WAV\r\n3\r\n"
                            "D:\\photos\\pics\\A.BMP\r\n\r\n\r\n3\r\n"
                            "\\\\server\\share\\\x95\x5C\x8E\x86\\b.bmp\r\n\r\n\r\n3\r\n"
                            "C:\\gone\\c.bmp\r\n\r\n\r\n3\r\n";
} // namespace

class WindowsShowTest : public ListTest {
protected:
  void SetUp() override {
    ListTest::SetUp();
    fs::create_directories(dir.path() / "old/Pics");
    fs::create_directories(dir.path() / "old/表紙");
    solidbmp(dir.file("old/Pics/a.bmp"), picturecolour);
    solidbmp(dir.file("old/表紙/B.bmp"), picturecolour);
    writebytes(dir.file("old/bgm.wav"), "RIFF");
    writebytes(dir.file("old/old.sld"), oldshow);
    fs::create_directories(dir.path() / "new");
  }
  void TearDown() override {
    findmaterialsbeside({});
    ListTest::TearDown();
  }
  void save(QPushButton *button, const std::string &path) {
    dialogs.files = {{QString::fromStdString(path)}};
    button->click();
  }
};

TEST_F(WindowsShowTest, ItsPicturesAreShownAndItsSavesMakeItPortable) {
  auto &f = *form;
  f.show();
  f.readsld(dir.file("old/old.sld"));
  EXPECT_EQ(shown(), picturecolour) << "the editor finds frame 1 beside the slide file";
  f.viewframe(3);
  EXPECT_EQ(shown(), mascotcolour) << "a missing picture keeps the placeholder";
  turnto(1);
  EXPECT_EQ(slot(0), picturecolour);
  EXPECT_EQ(slot(1), picturecolour);
  EXPECT_EQ(slot(2), blankcolour);

  TForm7 saver;
  // Keep: the table holds the old paths, byte for byte.
  save(saver.Button3, dir.file("new/keep.sld"));
  EXPECT_EQ(readbytes(dir.file("new/keep.sld")), oldshow);
  // Strip: the names alone, as the old show spelt them.
  save(saver.Button4, dir.file("new/strip.sld"));
  EXPECT_EQ(readbytes(dir.file("new/strip.sld")),
            "\r\n-1\r\nBgm.WAV\r\n3\r\nA.BMP\r\n\r\n\r\n3\r\nb.bmp\r\n\r\n\r\n3\r\n"
            "c.bmp\r\n\r\n\r\n3\r\n");
  // Into a folder with the materials copied: each under the name the saved
  // file gives it; the missing one stops the copy after those before it.
  const std::string to = dir.file("new");
  saver.Edit1->setText(QString::fromStdString(to));
  saver.CheckBox1->setChecked(true);
  save(saver.Button5, dir.file("new/portable.sld"));
  EXPECT_EQ(readbytes(dir.file("new/portable.sld")),
            "\r\n-1\r\n" + to + "/Bgm.WAV\r\n3\r\n" + to + "/A.BMP\r\n\r\n\r\n3\r\n" + to +
                "/b.bmp\r\n\r\n\r\n3\r\n" + to + "/c.bmp\r\n\r\n\r\n3\r\n");
  EXPECT_EQ(readbytes(dir.file("new/Bgm.WAV")), "RIFF");
  EXPECT_TRUE(fs::exists(dir.path() / "new/A.BMP"));
  EXPECT_TRUE(fs::exists(dir.path() / "new/b.bmp"));
  EXPECT_EQ(dialogs.errors.size(), 1) << "c.bmp cannot be copied";

  // The portable show opens as it was written, wherever it is looked at from.
  f.readsld(dir.file("new/portable.sld"));
  for (int n : {1, 2})
    EXPECT_EQ(lookupmaterial(gfile[static_cast<std::size_t>(n)].image).found,
              MaterialLookup::aswritten)
        << n;
  EXPECT_EQ(lookupmaterial(gfile[0].sound).found, MaterialLookup::aswritten);
  EXPECT_EQ(shown(), picturecolour);
}
