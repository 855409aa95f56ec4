/*
 * Checks saving the frame table gfile as a slide file through TForm7, and the copying of pictures
 * and sounds that can go with it. Button3 writes the paths unchanged, Button4 strips them to file
 * names and Button5 puts the folder typed in Edit1 before the names. With CheckBox1 ticked,
 * Button5 first looks for name clashes, then saves, then copies, so a clash leaves the disk
 * untouched while a failed copy leaves a saved file. Tests queue the dialog answer in
 * dialogs.files before the click and compare files byte for byte.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "fieldinput.h"
#include "forms/sld7.h"
#include "outputfixture.h"

namespace fs = std::filesystem;

namespace {
QString u(const std::string &utf8) {
  return QString::fromStdString(utf8);
}

// The record of frame 0 as saved unchanged: picture, caption, sound and interval, each ended by CR
// LF. The picture is empty, which is why the file starts with a bare line end.
const std::string header = "\r\n0\r\nC:\\music\\bgm.mid\r\n3\r\n";
} // namespace

class SaveTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    gfile[0].sound = "C:\\music\\bgm.mid";
    gfile[1] = {"C:\\pics\\spring\\a.jpg", "\x8D\xF7", "", "5"}; // 桜
    // In Shift_JIS the character 表 is the bytes 95 5C, and 5C is also the backslash. Cutting at
    // the last 5C byte would leave 8E 86 and ".jpg", half a name; the expected result keeps 95 5C
    // 8E 86, so paths must be split by characters.
    gfile[2] = {"C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg", "", "C:\\snd\\b.wav",
                "3"}; // 写真\表紙
  }
  TForm7 form;
};

TEST_F(SaveTest, ThreeWaysOfSavingAndTheirStatusLines) {
  struct Case {
    QPushButton *TForm7::*button;
    const char *folder;
    std::string bytes;
    std::string status; // after the chosen path
  };
  // Button5 joins folder, backslash and name without looking at the folder's end. "D:\show" gives
  // D:\show\a.jpg, while "D:\show\" gives D:\show\\a.jpg, and the last case holds that doubled
  // backslash fast.
  const Case cases[] = {
      {&TForm7::Button3, "",
       header + "C:\\pics\\spring\\a.jpg\r\n\x8D\xF7\r\n\r\n5\r\n"
                "C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg\r\n\r\nC:\\snd\\b.wav\r\n3\r\n",
       "にそのまま保存しました"},
      {&TForm7::Button4, "",
       "\r\n0\r\nbgm.mid\r\n3\r\na.jpg\r\n\x8D\xF7\r\n\r\n5\r\n"
       "\x95\x5C\x8E\x86.jpg\r\n\r\nb.wav\r\n3\r\n",
       "にパスを外して保存しました"},
      {&TForm7::Button5, "D:\\show",
       "\r\n0\r\nD:\\show\\bgm.mid\r\n3\r\nD:\\show\\a.jpg\r\n\x8D\xF7\r\n\r\n5\r\n"
       "D:\\show\\\x95\x5C\x8E\x86.jpg\r\n\r\nD:\\show\\b.wav\r\n3\r\n",
       "に保存しました"},
      {&TForm7::Button5, "D:\\show\\",
       "\r\n0\r\nD:\\show\\\\bgm.mid\r\n3\r\nD:\\show\\\\a.jpg\r\n\x8D\xF7\r\n\r\n5\r\n"
       "D:\\show\\\\\x95\x5C\x8E\x86.jpg\r\n\r\nD:\\show\\\\b.wav\r\n3\r\n",
       "に保存しました"},
  };
  // The file goes to a subfolder so that a dialog changing the current folder would be noticed
  // below.
  fs::create_directory(dir.path() / "out");
  const std::string path = d() + "/out/show.sld";
  for (const auto &c : cases) {
    form.Edit1->setText(u(c.folder));
    dialogs.files = {{q(path)}};
    (form.*c.button)->click();
    EXPECT_EQ(dialogs.asked.last(), u("files |sldﾌｧｲﾙ(*.sld)|*.sld|all file(*.*)|*.*"));
    EXPECT_EQ(readbytes(path), c.bytes) << c.folder;
    // The status line names the folder first when there is one, then the saved path, then the
    // ending that belongs to the button.
    const QString prefix = *c.folder ? u(c.folder) + u("に変えて") : QString();
    EXPECT_EQ(form.Edit2->text(), prefix + q(path) + u(c.status));
    EXPECT_EQ(QDir::currentPath(), q(d())) << "the save dialog keeps the current folder";
  }
  EXPECT_EQ(form.SaveDialog1.lastname, u("show.sld")) << "offered next time";
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(SaveTest, CommandsThatEndWithoutSaving) {
  const std::string path = d() + "/old.sld";
  writebytes(path, "keep me");
  const QString start = u("制作したスライドファイルを保存します");
  EXPECT_EQ(form.Edit2->text(), start);

  // No file is queued, so the save dialog returns as cancelled. This is the one dialog counted
  // below; the Button5 clicks that follow stop before asking.
  form.Button3->click(); // cancelled
  form.Edit1->clear();
  form.Button5->click(); // no folder: not even a dialog
  EXPECT_EQ(dialogs.asked.size(), 1);

  // The é has no place in the encoding of the slide file, so the folder is refused before a file
  // is chosen.
  form.Edit1->setText(u("/tmp/café"));
  form.Button5->click();
  EXPECT_EQ(dialogs.errors,
            QStringList{u("フォルダ /tmp/café はスライドファイルに書けない文字を含むため、"
                          "保存できません")});
  EXPECT_EQ(dialogs.asked.size(), 1);

  resettable(gfile, "3");
  gfile[0].sound = "bgm.mid";
  // A caption and a sound without a picture do not make a frame in use for saving. Both buttons
  // end silently: the old file stays, and the single error counted is still the one about the
  // folder.
  gfile[3] = {"", "caption only", "only.wav", "3"};
  for (auto *button : {form.Button3, form.Button4}) {
    dialogs.files = {{q(path)}};
    button->click();
  }
  EXPECT_EQ(readbytes(path), "keep me");
  EXPECT_EQ(form.Edit2->text(), start);
  EXPECT_EQ(dialogs.errors.size(), 1);

  // A caption holding a line end (read from a file) cannot be written.
  gfile[2] = {"a.jpg", "one\ntwo", "", "3"};
  // The line break would split the caption over two lines and shift the fields after it in a
  // format of four lines per frame. The error names the frame, and the existing file is not
  // touched.
  dialogs.files = {{q(path)}};
  form.Button3->click();
  EXPECT_EQ(dialogs.errors.last(), u("コマ 2 のコメントに改行が含まれているため保存できません"));
  EXPECT_EQ(readbytes(path), "keep me");
  EXPECT_EQ(form.Edit2->text(), start);
}

TEST_F(SaveTest, AFolderPastedWithItsLineEndIsTakenUpToIt) {
  const std::string path = d() + "/show.sld";
  for (Entry how : entries) {
    SCOPED_TRACE(entryname(how));
    form.Edit1->clear();
    // The tab inside the pasted text is dropped and the text ends at the CR, so "D:\sh", tab,
    // "ow", CR LF becomes D:\show. Each way of entering text has to give the same result, as a
    // line end in the folder would break the records.
    enter(form.Edit1, how, u("D:\\sh\tow\r\n"));
    EXPECT_EQ(form.Edit1->text(), u("D:\\show"));
    dialogs.files = {{q(path)}};
    form.Button5->click();
    EXPECT_TRUE(
        readbytes(path).starts_with("\r\n0\r\nD:\\show\\bgm.mid\r\n3\r\nD:\\show\\a.jpg\r\n"))
        << readbytes(path);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(SaveTest, WriteErrorKeepsTheStatusAndCopiesNothing) {
  fs::create_directory(dir.path() / "show");
  form.Edit1->setText(q(d() + "/show"));
  form.CheckBox1->setChecked(true);
  // The picture exists and the target folder is ready, so a copy would succeed if it were tried.
  // Its absence at the end shows that the failed save stopped the command before copying.
  gfile[1].image = d() + "/a.bmp";
  picture(gfile[1].image, Qt::red);
  dialogs.files = {{q(d() + "/nofolder/show.sld")}};
  form.Button5->click();
  EXPECT_EQ(dialogs.errors, QStringList{q("ﾌｧｲﾙ " + d() + "/nofolder/show.sld を作成できません")})
      << "the file is named, not an error number";
  EXPECT_EQ(form.Edit2->text(), u("制作したスライドファイルを保存します"));
  EXPECT_FALSE(fs::exists(dir.path() / "show" / "a.bmp"));
}

// The materials lie in pics/; the show folder already holds one of them.
class CopyMaterialTest : public OutputTest {
protected:
  // The cover is named in UTF-8 on disk but in Shift_JIS in the table, so copying has to convert
  // the name. Frame 2 already lies in the target folder, frame 3 has nothing to copy, and frame 4
  // repeats the cover, which must not count as a clash.
  void SetUp() override {
    OutputTest::SetUp();
    fs::create_directory(dir.path() / "pics");
    fs::create_directory(dir.path() / "show");
    writebytes(d() + "/pics/bgm.mid", "music");
    writebytes(d() + "/pics/b.wav", "sound");
    writebytes(d() + "/pics/\xE8\xA1\xA8\xE7\xB4\x99.bmp", "cover"); // 表紙
    writebytes(d() + "/show/in.bmp", "already there");
    gfile[0].sound = d() + "/pics/bgm.mid";
    gfile[1] = {d() + "/pics/\x95\x5C\x8E\x86.bmp", "", d() + "/pics/b.wav", "3"};
    gfile[2] = {d() + "/show/in.bmp", "", "", "3"};
    gfile[3] = {"", "caption only", "", "3"};
    gfile[4] = {d() + "/pics/\x95\x5C\x8E\x86.bmp", "", "", "3"}; // used twice
    form.CheckBox1->setChecked(true);
  }
  // Directory order is unspecified, so the names are sorted to be comparable. Sorting goes by
  // bytes, which puts the cover, starting with E8, after the plain ASCII names.
  std::vector<std::string> copied() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir.path() / "show"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TForm7 form;
};

TEST_F(CopyMaterialTest, CopiesIntoTheFolderAndStopsAtTheFirstError) {
  const std::string cover = "\xE8\xA1\xA8\xE7\xB4\x99.bmp";
  struct Case {
    std::string folder, error;
    std::vector<std::string> copied;
  };
  // Materials are copied in table order, the picture before the sound of a frame: bgm.mid, cover,
  // b.wav, then in.bmp. In the first case the error comes at in.bmp, so three copies are already
  // there; in the second the very first copy fails. Spelled exactly alike, the folder lets in.bmp
  // be passed over.
  const Case cases[] = {
      // Another spelling of the same folder: in.bmp would be copied onto itself.
      {d() + "/show/",
       "ﾌｧｲﾙ " + d() + "/show/in.bmp を作成できません",
       {"b.wav", "bgm.mid", "in.bmp", cover}},
      // Another letter case names a folder that does not exist here.
      {d() + "/SHOW", "ﾌｧｲﾙ " + d() + "/SHOW/bgm.mid を作成できません", {"in.bmp"}},
      {d() + "/show", "", {"b.wav", "bgm.mid", "in.bmp", cover}},
  };
  for (const auto &c : cases) {
    // Removes the copies of the case before, but not in.bmp, which is a source itself and must
    // outlive all cases.
    for (const auto &name : copied())
      if (name != "in.bmp")
        fs::remove(dir.path() / "show" / name);
    dialogs.errors.clear();
    form.Edit1->setText(q(c.folder));
    dialogs.files = {{q(d() + "/new.sld")}};
    form.Button5->click();
    EXPECT_EQ(dialogs.errors, c.error.empty() ? QStringList() : QStringList{q(c.error)});
    EXPECT_EQ(copied(), c.copied) << c.folder;
    EXPECT_EQ(readbytes(d() + "/show/in.bmp"), "already there");
    EXPECT_EQ(form.Edit2->text(),
              q(c.folder) + u("に変えて") + q(d() + "/new.sld") + u("に保存しました"))
        << "saved before copying";
  }
  EXPECT_EQ(readbytes(d() + "/show/" + cover), "cover");
  EXPECT_EQ(readbytes(d() + "/show/bgm.mid"), "music");
  EXPECT_EQ(gfile[1].sound, d() + "/pics/b.wav") << "the table keeps the registered places";
  EXPECT_FALSE(fs::exists(dir.path() / "SHOW"));
}

TEST_F(CopyMaterialTest, MissingMaterialStopsTheCopyKeepingEarlierOnes) {
  // The failure comes at the sound of frame 1, after bgm.mid and the cover. These two stay, b.wav
  // was replaced in the table and is not copied, and the slide file saved beforehand remains.
  gfile[1].sound = d() + "/pics/gone.wav";
  form.Edit1->setText(q(d() + "/show"));
  dialogs.files = {{q(d() + "/new.sld")}};
  form.Button5->click();
  EXPECT_EQ(dialogs.errors, QStringList{q("ﾌｧｲﾙ " + d() + "/pics/gone.wav は開けません")});
  EXPECT_EQ(copied(),
            (std::vector<std::string>{"bgm.mid", "in.bmp", "\xE8\xA1\xA8\xE7\xB4\x99.bmp"}));
  EXPECT_FALSE(readbytes(d() + "/new.sld").empty());
}

TEST_F(CopyMaterialTest, UntickedCopiesNothing) {
  form.CheckBox1->setChecked(false);
  form.Edit1->setText(q(d() + "/show"));
  dialogs.files = {{q(d() + "/new.sld")}};
  form.Button5->click();
  EXPECT_EQ(copied(), std::vector<std::string>{"in.bmp"});
}

// A copy that would destroy a file changes nothing: no slide file, no copy,
// the status line as it was, and the user is told which files clash.
TEST_F(CopyMaterialTest, ACopyThatWouldReplaceAnotherFileIsRefusedBeforeSaving) {
  fs::create_directory(dir.path() / "more");
  writebytes(d() + "/more/b.wav", "another sound");
  writebytes(d() + "/plain", "not a folder");
  const std::string clash =
      "同じ名前の別のファイルを上書きしてしまうため、保存も素材のコピーもしていません：\n";
  struct Case {
    std::string folder, said;
    std::function<void()> arrange;
  };
  // The cases build on one another: the second clears the sound set by the first, or both clashes
  // would be reported. They cover two sources meeting under one name, a target with other
  // contents, and a target folder that is a plain file.
  const Case cases[] = {
      {d() + "/show", clash + d() + "/show/b.wav ← " + d() + "/pics/b.wav、" + d() + "/more/b.wav",
       [&] { gfile[3].sound = d() + "/more/b.wav"; }},
      {d() + "/show",
       clash + d() + "/show/bgm.mid ← " + d() +
           "/pics/bgm.mid（コピー先に内容の違う同名のファイルがあります）",
       [&] {
         gfile[3].sound.clear();
         writebytes(d() + "/show/bgm.mid", "older music");
       }},
      {d() + "/plain",
       "コピー先 " + d() +
           "/plain はフォルダではなくファイルです。素材をコピーすると、このファイルが失われます。"
           "保存もコピーもしていません",
       [] {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.said);
    c.arrange();
    // Taken after arrange(), which may itself put a file into the show folder.
    const auto before = copied();
    dialogs.errors.clear();
    form.Edit1->setText(q(c.folder));
    dialogs.files = {{q(d() + "/new.sld")}};
    form.Button5->click();
    EXPECT_EQ(dialogs.errors.join("|").toStdString(), c.said);
    EXPECT_EQ(copied(), before);
    EXPECT_FALSE(fs::exists(dir.path() / "new.sld"));
    EXPECT_EQ(form.Edit2->text(), u("制作したスライドファイルを保存します"));
  }
  EXPECT_EQ(readbytes(d() + "/show/bgm.mid"), "older music");
  EXPECT_EQ(readbytes(d() + "/plain"), "not a folder");

  // The same bytes under one name are no clash.
  writebytes(d() + "/show/bgm.mid", "music");
  dialogs.errors.clear();
  form.Edit1->setText(q(d() + "/show"));
  dialogs.files = {{q(d() + "/new.sld")}};
  form.Button5->click();
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
  // The second case cleared the rival sound, so b.wav can now only come from pics.
  EXPECT_EQ(readbytes(d() + "/show/b.wav"), "sound");

  // Without a frame in use there is nothing to copy: silent, as the save is.
  resettable(gfile, "3");
  gfile[0].sound = d() + "/pics/bgm.mid";
  // This target was refused above. With no frame in use the command ends before that check, so
  // neither an error nor a file appears.
  form.Edit1->setText(q(d() + "/plain"));
  dialogs.files = {{q(d() + "/empty.sld")}};
  form.Button5->click();
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
  EXPECT_FALSE(fs::exists(dir.path() / "empty.sld"));
}
