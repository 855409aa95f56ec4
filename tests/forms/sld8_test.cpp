/*
 * Checks TForm8, which collects frames picked from gfile in a list and writes them as a new slide
 * file. addframe() appends a line and previews the picture; Button1 saves, Button2 removes the
 * selected line, Button3 clears the list and Button4 hides the form. The lines stand for frame
 * numbers, and the contents are read from gfile when saving, after the record of frame 0. The
 * tests compare list texts, a preview pixel and the saved bytes.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "forms/sld8.h"
#include "outputfixture.h"
#include "platform/widgets/picturebox.h"

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Builds the expected bytes of one frame in file order, each field ended by CR LF, so an empty
// field still takes a line.
std::string record(const gfileb &e) {
  return e.image + "\r\n" + e.comment + "\r\n" + e.sound + "\r\n" + e.interval + "\r\n";
}
} // namespace

class ExtractTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    picture(d() + "/two.bmp", Qt::green);
    picture(d() + "/five.bmp", Qt::blue);
    gfile[2] = {"two.bmp", "\x8D\xF7", "", "4"}; // 桜
    gfile[5] = {"five.bmp", "five", "five.wav", "6"};
  }
  // The pictures differ in colour, so one pixel tells them apart: green is frame 2, blue is frame
  // 5 and white is the empty preview.
  QColor shown() const { return form.Image1->picture().pixelColor(0, 0); }
  QStringList items() const {
    QStringList out;
    for (int i = 0; i < form.ListBox1->count(); ++i)
      out << form.ListBox1->item(i)->text();
    return out;
  }
  // The events go to the viewport because that is where a Qt item view receives the mouse, and
  // visualItemRect() gives its coordinates.
  void press(int row, Qt::MouseButton button = Qt::LeftButton) {
    const QRect at = form.ListBox1->visualItemRect(form.ListBox1->item(row));
    QTest::mousePress(form.ListBox1->viewport(), button, {}, at.center());
    QTest::mouseRelease(form.ListBox1->viewport(), button, {}, at.center());
  }
  TForm8 form;
};

TEST_F(ExtractTest, StartsHiddenWithAWhitePreview) {
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Image1->picture().size(), QSize(81, 81));
  EXPECT_EQ(shown(), QColor(Qt::white));
  // The list is still empty, so this press hits no line and must not try to load a picture.
  QTest::mousePress(form.ListBox1->viewport(), Qt::LeftButton);
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ExtractTest, WritesTheHeaderAndThePickedFramesAsTheyAreNow) {
  // Frame 5 is picked twice and is kept twice, in picking order. The preview follows the latest
  // pick, hence blue.
  for (int n : {5, 2, 5})
    form.addframe(n);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(items(), (QStringList{u("5:five.bmp 『five』"), u("2:two.bmp 『桜』"),
                                  u("5:five.bmp 『five』")}));
  EXPECT_EQ(shown(), QColor(Qt::blue));

  // Only the numbers count: later edits of the table are what is written.
  gfile[2].comment = "edited";
  // Frame 0 is changed after the picks as well: its record is written from the table with all four
  // fields, not from fixed values.
  gfile[0] = {"", "-1", "main.mid", "9"};
  std::filesystem::create_directory(dir.path() / "out");
  const std::string path = d() + "/out/picked.sld";
  dialogs.files = {{q(path)}};
  form.Button1->click();
  EXPECT_EQ(dialogs.asked.last(), u("files |sld file(*.sld)|*.sld|all file(*.*)|*.*"));
  EXPECT_EQ(readbytes(path),
            record(gfile[0]) + record(gfile[5]) + record(gfile[2]) + record(gfile[5]));
  EXPECT_EQ(QDir::currentPath(), q(d() + "/out")) << "the chosen folder becomes current";
  EXPECT_EQ(items().size(), 3);
  EXPECT_TRUE(dialogs.errors.isEmpty());

  // Saving left the three lines in place, so the list has to be cleared to reach the empty case.
  form.Button3->click();
  dialogs.files = {{q(path)}};
  form.Button1->click();
  EXPECT_EQ(readbytes(path), "\r\n-1\r\nmain.mid\r\n9\r\n") << "an empty list: the header alone";

  // A folder that is not there is named, with the file.
  const std::string nowhere = d() + "/nofolder/picked.sld";
  dialogs.files = {{q(nowhere)}};
  form.Button1->click();
  EXPECT_EQ(dialogs.errors, QStringList{q("ﾌｧｲﾙ " + nowhere + " を作成できません")});
}

TEST_F(ExtractTest, PreviewRemoveAndClear) {
  for (int n : {2, 5, 2})
    form.addframe(n);
  press(1);
  EXPECT_EQ(shown(), QColor(Qt::blue));
  press(0);
  EXPECT_EQ(shown(), QColor(Qt::green));

  // Removal goes by line, not by frame number: of the two lines for frame 2 the first goes and the
  // other stays.
  form.Button2->click(); // the selected first line
  EXPECT_EQ(items(), (QStringList{u("5:five.bmp 『five』"), u("2:two.bmp 『桜』")}));
  EXPECT_EQ(shown(), QColor(Qt::green)) << "the preview stays";
  // Qt's list would move on to a neighbouring line when the current one is removed. Without a
  // selection, a second click on Button2 cannot remove a line nobody chose.
  EXPECT_TRUE(form.ListBox1->selectedItems().isEmpty()) << "no neighbour selected";
  form.Button2->click();
  EXPECT_EQ(items().size(), 2) << "nothing selected, nothing removed";
  form.Button3->click();
  EXPECT_TRUE(items().isEmpty());
  form.Button2->click();
  EXPECT_EQ(shown(), QColor(Qt::green));

  form.Button4->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ExtractTest, AFrameWithoutAPictureIsListedButNotShown) {
  gfile[7] = {"", "movie", "clip.avi", "3"};
  gfile[8] = {"gone.bmp", "", "", "3"};
  form.addframe(2);
  // Hidden again so that the failing picks can show whether they bring the form up.
  form.hide();
  for (int n : {7, 8})
    guard([&] { form.addframe(n); });
  EXPECT_EQ(dialogs.errors, (QStringList{u("拡張子 . の画像形式は処理できません"),
                                         u("ﾌｧｲﾙ gone.bmp は開けません")}));
  // The line is added before the picture is loaded. A failed load therefore leaves the new line in
  // the list, while the preview keeps frame 2 and the form stays hidden.
  EXPECT_EQ(items(), (QStringList{u("2:two.bmp 『桜』"), u("7: 『movie』"), u("8:gone.bmp 『』")}));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(shown(), QColor(Qt::green));
}

// A right or middle press leaves the selection as it is, so 「選択コマ削除」
// removes the line that was chosen.
TEST_F(ExtractTest, OnlyTheLeftButtonSelects) {
  for (int n : {5, 2})
    form.addframe(n);
  // After the picks the preview is green from frame 2. Choosing the first line turns it blue, so a
  // wrong button selecting row 1 would show in both the row and the colour.
  press(0);
  for (auto button : {Qt::RightButton, Qt::MiddleButton}) {
    press(1, button);
    QTest::mouseDClick(form.ListBox1->viewport(), button, {},
                       form.ListBox1->visualItemRect(form.ListBox1->item(1)).center());
  }
  EXPECT_EQ(form.ListBox1->currentRow(), 0);
  EXPECT_EQ(shown(), QColor(Qt::blue)) << "the chosen line's picture";
  form.Button2->click();
  EXPECT_EQ(items(), QStringList{u("2:two.bmp 『桜』")});
}
