// Files dropped from a file manager on the editor and on the slide list.
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <filesystem>

#include "core/sld0.h"
#include "editorfixture.h"
#include "listfixture.h"

namespace {
QList<QUrl> urls(const QStringList &paths) {
  QList<QUrl> out;
  for (const QString &path : paths)
    out << QUrl::fromLocalFile(path);
  return out;
}

// Drags data over window and drops it there, as a file manager does; true
// when the window took the drag. The drop's work runs once the drop is over.
bool drop(QWidget &window, const QMimeData &data, Qt::KeyboardModifiers modifiers = {}) {
  const QPoint at = window.rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        modifiers);
  QApplication::sendEvent(&window, &enter);
  // A window that refuses the drag is sent no drop, so the caller's table must be untouched when
  // this returns false.
  if (!enter.isAccepted())
    return false;
  QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                     modifiers);
  QApplication::sendEvent(&window, &dropped);
  EXPECT_TRUE(dropped.isAccepted());
  // The window puts its work off until the drop is over; this turn of the event loop runs it, so
  // callers can check the table at once.
  QCoreApplication::processEvents();
  return true;
}

bool dropfiles(QWidget &window, const QStringList &paths, Qt::KeyboardModifiers modifiers = {}) {
  QMimeData data;
  data.setUrls(urls(paths));
  return drop(window, data, modifiers);
}

// The heading of the error box; the refused paths follow it, one to a line.
const QString refusal = QString::fromUtf8(
    "次のファイルは名前にスライドファイルで使えない文字を含むため、登録しませんでした。\n");
} // namespace

class EditorDropTest : public EditorTest {
protected:
  // The base goes first: it makes the temporary folder current and writes a.bmp. The picture b.bmp
  // gets another colour, so that shown() tells the two apart.
  void SetUp() override {
    EditorTest::SetUp();
    solidbmp(dir.file("b.bmp"), QColor(0, 0, 128));
    start();
    form->show();
  }
  TForm1 &f() { return *form; }
  QString pic(const char *name) { return QString::fromStdString(dir.file(name)); }
  // Each caption carries its frame's number, so a caption found elsewhere later tells how far its
  // frame was moved.
  void tenframes() {
    resettable(gfile, "3");
    for (int n = 1; n <= 10; ++n)
      gfile[n] = {"old.bmp", "c" + std::to_string(n), "", "3"};
  }
};

TEST_F(EditorDropTest, PicturesAreRegisteredAsTheBatchButtonsDoInTheOrderDropped) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    // The button whose result the drop with these modifiers must equal.
    QPushButton *TForm1::*button;
    const char *old5now; // where frame 5's caption went
    int old5at;
  };
  const Case cases[] = {
      {Qt::NoModifier, &TForm1::Button12, "c5", 7},    // inserted before frame 5
      {Qt::ShiftModifier, &TForm1::Button15, "c7", 7}, // frames 5 and 6 written over
      {Qt::ShiftModifier | Qt::ControlModifier, &TForm1::Button15, "c7", 7},
  };
  const QStringList files{pic("b.bmp"), pic("a.bmp")};
  // Each case runs twice from the same ten frames: once by the button, whose table and current
  // frame are kept as the reference, and once by the drop.
  for (const auto &c : cases) {
    SCOPED_TRACE(int(c.modifiers));
    tenframes();
    f().curframe = 5;
    // Answers the file dialog that the button opens.
    dialogs.files = {files};
    (f().*c.button)->click();
    const auto bybutton = gfile;
    const int lastbybutton = f().curframe;

    tenframes();
    f().curframe = 5;
    // The button's own dialog was recorded here; without clearing, the check for no dialog would
    // fail on it.
    dialogs.asked.clear();
    ASSERT_TRUE(dropfiles(f(), files, c.modifiers));
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "no dialog";
    EXPECT_EQ(gfile, bybutton);
    EXPECT_EQ(f().curframe, lastbybutton);
    // Two files from frame 5 on end at 5 + 2 - 1 = 6.
    EXPECT_EQ(f().curframe, 6) << "on the last frame written";
    EXPECT_EQ(gfile[5].image, dir.file("b.bmp"));
    EXPECT_EQ(gfile[6].image, dir.file("a.bmp"));
    // Inserting two frames pushes c5 from 5 to 7; writing over 5 and 6 loses c5 and c6 and leaves
    // c7 at 7.
    EXPECT_EQ(gfile[c.old5at].comment, c.old5now);
    EXPECT_EQ(f().Edit5->text(), "6");
    EXPECT_EQ(shown(), picturecolour);
  }
  // The first file of the drop gives the name, though a.bmp was registered last.
  EXPECT_EQ(f().OpenPictureDialog2.lastname, "b.bmp") << "remembered as if chosen";
}

TEST_F(EditorDropTest, FilesDroppedOnAFieldAreTheWindowsTextStaysTheFields) {
  tenframes();
  f().curframe = 3;
  f().viewframe(3);
  ASSERT_EQ(f().Edit2->text(), "c3");
  // The events go straight to the edit here, not to the window around it, so this covers a drop
  // that lands on a child which could take text itself.
  for (QLineEdit *field : {f().Edit2, f().Edit1, f().Edit4}) {
    SCOPED_TRACE(field->accessibleName().toStdString());
    // The round before wrote over frame 3, so the frame and the edits showing it are put back
    // first.
    f().curframe = 3;
    gfile[3] = {"old.bmp", "c3", "", "3"};
    f().viewframe(3);
    ASSERT_TRUE(dropfiles(*field, {pic("a.bmp")}, Qt::ShiftModifier));
    EXPECT_EQ(gfile[3], (gfileb{dir.file("a.bmp"), "", "", "3"}));
    EXPECT_EQ(gfile[4].comment, "c4");
    EXPECT_EQ(f().Edit2->text(), "") << "the caption is the new frame's";
  }
  // Text is the field's own: a caption edit takes it, the table is untouched
  // until the user's edit stores it.
  QMimeData text;
  text.setText(QStringLiteral("typed"));
  EXPECT_TRUE(drop(*f().Edit2, text));
  EXPECT_TRUE(f().Edit2->text().contains("typed"));
  // The text drop leaves the name remembered from the file drops alone.
  EXPECT_EQ(f().OpenPictureDialog2.lastname, "a.bmp");
}

TEST_F(EditorDropTest, PathsASlideFileCannotHoldAreRefusedAsByTheButtons) {
  tenframes();
  f().curframe = 1;
  // Without Shift the one acceptable file is inserted before frame 1. The line feed in the last
  // name is shown as a visible sign, which keeps the message at one path to a line.
  ASSERT_TRUE(dropfiles(f(), {pic("café.bmp"), pic("a.bmp"), pic("two\nlines.bmp")}));
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0], refusal + pic("café.bmp") + "\n" + pic("two␊lines.bmp"));
  EXPECT_EQ(gfile[1].image, dir.file("a.bmp"));
  // Refused files take up no frame: c1 moved by one place, not three.
  EXPECT_EQ(gfile[2].comment, "c1");

  // Nothing left: nothing changes.
  dialogs.errors.clear();
  const auto before = gfile;
  // The drag itself is still accepted; the refusal comes with the work afterwards. Even with
  // Shift, frame 1 is not cleared when no file is left to put there.
  ASSERT_TRUE(dropfiles(f(), {pic("ü.bmp")}, Qt::ShiftModifier));
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(gfile, before);
}

TEST_F(EditorDropTest, NamesOfKindsTheProgramCannotReadAreSaidNotRegistered) {
  tenframes();
  f().curframe = 1;
  // Only a.bmp exists, so the kind is judged by the name's extension, in any letter case:
  // photo.HEIC is registered, while README, which has none, is refused.
  ASSERT_TRUE(dropfiles(f(), {pic("a.bmp"), pic("notes.txt"), pic("photo.HEIC"), pic("README")},
                        Qt::ShiftModifier));
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0],
            QString::fromUtf8("次のファイルはこのプログラムが読める画像の種類ではないため、"
                              "登録しませんでした。\n") +
                pic("notes.txt") + "\n" + pic("README"));
  EXPECT_EQ(gfile[1].image, dir.file("a.bmp"));
  EXPECT_EQ(gfile[2].image, dir.file("photo.HEIC"));
  // Two accepted files write over frames 1 and 2, so c3 stays at 3.
  EXPECT_EQ(gfile[3].comment, "c3");
}

TEST_F(EditorDropTest, ASlideFileIsLoadedAsTheLoadButtonLoadsIt) {
  std::filesystem::create_directory(dir.file("shows"));
  const auto path = dir.file("shows/x.sld");
  solidbmp(dir.file("shows/a.bmp"), picturecolour);
  // Four lines to a frame, in the field order of gfileb. The first four belong to the show as a
  // whole, with bgm.mid as the third; the next four are frame 1: a.bmp, a two-byte caption, an
  // empty field and 4.
  writebytes(path, "\r\n-1\r\nbgm.mid\r\n3\r\na.bmp\r\n\x8D\xF7\r\n\r\n4\r\n");
  tenframes();
  // Values other than 1, so that the checks below prove that loading resets them.
  showfrom = showto = manualfrom = 9;
  f().curframe = 7;
  // The pictures beside it are not registered into the show it replaces.
  ASSERT_TRUE(dropfiles(f(), {pic("b.bmp"), QString::fromStdString(path), pic("a.bmp")}));
  EXPECT_TRUE(dialogs.asked.isEmpty());
  EXPECT_EQ(slidefile, path);
  EXPECT_EQ(f().lastfile, path);
  EXPECT_EQ(f().Edit3->text().toStdString(), path);
  EXPECT_EQ(f().Edit7->text(), "bgm.mid");
  EXPECT_TRUE(f().CheckBox1->isChecked());
  EXPECT_EQ(f().curframe, 1);
  EXPECT_EQ(gfile[1], (gfileb{"a.bmp", "\x8D\xF7", "", "4"}));
  EXPECT_EQ(gfile[2].image, "");
  EXPECT_EQ((std::array{showfrom, showto, manualfrom}), (std::array{1, 1, 1}));
  EXPECT_EQ(QDir::currentPath().toStdString(), dir.file("shows")) << "the file's folder is current";
  EXPECT_EQ(shown(), picturecolour) << "a.bmp beside the slide file";
  EXPECT_EQ(f().OpenDialog1.lastname, "x.sld");

  // In any letter case; one that is not there reads as the button's does.
  ASSERT_TRUE(dropfiles(f(), {pic("GONE.SLD")}));
  // The missing file still becomes the current slide file, and the table is emptied.
  EXPECT_EQ(slidefile, dir.file("GONE.SLD"));
  EXPECT_EQ(gfile[1].image, "");
}

TEST_F(EditorDropTest, OnlyLocalFilesAreTaken) {
  const auto before = gfile;
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.org/a.jpg"))});
  QMimeData text;
  text.setText(pic("a.bmp"));
  QMimeData folder;
  folder.setUrls(urls({QString::fromStdString(dir.path().string())}));
  // A web address, a path given as mere text and a local folder are each turned down at the drag,
  // so no drop follows.
  for (const QMimeData *data : {&web, &text, &folder})
    EXPECT_FALSE(drop(f(), *data));
  EXPECT_EQ(gfile, before);
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

class ListDropTest : public ListTest {};

TEST_F(ListDropTest, PicturesAreAppendedAsTheAppendButtonDoes) {
  resettable(gfile, "3");
  // Frame 0's interval is the one the appended frames receive below.
  gfile[0].interval = "9";
  gfile[1].image = "a.bmp";
  // A caption alone makes a frame count as used, so appending starts at 5 and the empty frames 2
  // and 3 are not filled.
  gfile[4].comment = "caption"; // the last frame in use
  l().show();
  // Shift changes nothing here: the list appends where the editor would write over.
  ASSERT_TRUE(dropfiles(l(), {pic("n1.bmp"), pic("né.bmp"), pic("n0.bmp")}, Qt::ShiftModifier));
  EXPECT_TRUE(dialogs.asked.isEmpty());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0], refusal + pic("né.bmp"));
  EXPECT_EQ(gfile[4].comment, "caption");
  EXPECT_EQ(gfile[5], (gfileb{dir.file("n1.bmp"), "", "", "9"}));
  // The refused file between the two leaves no gap, so the second picture follows directly at 6.
  EXPECT_EQ(gfile[6], (gfileb{dir.file("n0.bmp"), "", "", "9"}));
  EXPECT_EQ(gfile[7].image, "");
  EXPECT_EQ(l().Edit15->text(), "6");

  // A full table takes nothing.
  for (int n = 1; n <= maxframe; ++n)
    gfile[n].image = "a.bmp";
  const auto full = gfile;
  // The drag is accepted even so; only the table stays as it was.
  ASSERT_TRUE(dropfiles(l(), {pic("a.bmp")}));
  EXPECT_EQ(gfile, full);
}
