/*
 * Drives the editor window through its own widgets and checks both what it shows and the globals
 * it shares with the other windows, such as the gfile table, editframe, slidefile and bgcolor.
 * Each test makes its window with start(), which can be given the text of a settings file, then
 * sends keys, mouse and window events or calls a handler directly. Entry 0 of gfile is the header
 * of a slide file and entries 1 to 999 are the frames. Questions and error boxes go to the
 * scripted dialogs, so an answer has to be queued before the click that asks for it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "editorfixture.h"
#include "forms/helpwindow.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/spinbutton.h"

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Builds a slide file of count records, each of four CRLF lines: picture, caption, sound or clip,
// interval. The first record is the header, with the flag 0 where a frame has its caption, so
// records(3) holds frames 1 and 2, captioned cap1 and cap2.
std::string records(int count) {
  std::string out = "\r\n0\r\n\r\n3\r\n";
  for (int r = 1; r < count; ++r)
    out += "a.bmp\r\ncap" + std::to_string(r) + "\r\n\r\n3\r\n";
  return out;
}
} // namespace

TEST_F(EditorTest, StartsWithTheDefaultsWhenThereIsNoSettingsFile) {
  auto &f = start();
  EXPECT_EQ(f.windowTitle(), u("Quillane  スライドショーファイル作成　Ver 1.88 M"));
  EXPECT_EQ(f.pos(), QPoint(2, 2));
  EXPECT_EQ(homedir, dir.path().string() + "/");
  // 0xFFFFFF, all three colour bytes full, which is white.
  EXPECT_EQ(bgcolor, 16777215);
  EXPECT_EQ(slidefile, "");
  EXPECT_FALSE(f.autoload);
  EXPECT_EQ(f.Edit3->text(), "");
  EXPECT_EQ(gfile[0], (gfileb{"", "0", "", "3"}));
  EXPECT_EQ(gfile[999].interval, "3");
  // Compared as arrays, so that one check covers these globals and a failure prints them together.
  EXPECT_EQ((std::array{editframe, showfrom, showto, manualfrom, lastframe, dblaction}),
            (std::array{1, 1, 1, 1, 999, 0}));

  f.show();
  EXPECT_EQ(shown(), mascotcolour) << "frame 1 is empty";
  EXPECT_EQ(f.Edit5->text(), "1");

  // Hints and what a screen reader speaks.
  EXPECT_EQ(f.Edit3->toolTip(), u("現在のスライドファイル名"));
  EXPECT_EQ(f.Edit3->accessibleName(), u("現在のスライドファイル名"));
  EXPECT_EQ(f.Edit4->toolTip(), u("現在のコマのＢＧＭ"));
  EXPECT_EQ(f.SpeedButton1->toolTip(), u("ヘルプ"));
  EXPECT_EQ(f.Edit2->font().pixelSize(), 33);
  EXPECT_TRUE(f.Edit2->font().bold());
  EXPECT_TRUE(f.Edit1->isReadOnly() && f.Edit6->isReadOnly() && f.Edit7->isReadOnly());
  EXPECT_FALSE(f.Edit2->isReadOnly());
}

TEST_F(EditorTest, ReadsTheSettingsAndLoadsTheLastFileASecondLater) {
  // The header's -1 is the flag that ticks CheckBox1. In frame 1 the bytes 8D F7 are 桜 in
  // Shift-JIS, so the caption field proves that the text was decoded.
  writebytes(dir.file("show.sld"), "\r\n-1\r\nbgm.mid\r\n5\r\na.bmp\r\n\x8D\xF7\r\n\r\n4\r\n");
  // A colour that is not a number must leave bgcolor at its default, white.
  auto &f = start("[SLIDEFILE]\r\nslidefilename=" + dir.file("show.sld") +
                  "\r\n[COLOR]\r\ncolor=oops\r\n");
  EXPECT_EQ(bgcolor, 16777215);
  EXPECT_TRUE(f.autoload);
  EXPECT_EQ(f.Edit3->text().toStdString(), dir.file("show.sld"));
  EXPECT_EQ(gfile[1].image, "") << "nothing is loaded before the timer fires";
  EXPECT_EQ(f.Timer1->interval(), 1000);
  EXPECT_TRUE(f.Timer1->isActive());

  f.show();
  // The wait runs the event loop for up to three seconds, enough for the one-second timer. The
  // timer must have stopped afterwards, so that the file is loaded only once.
  QSignalSpy fired(f.Timer1, &QTimer::timeout);
  ASSERT_TRUE(fired.wait(3000));
  EXPECT_FALSE(f.Timer1->isActive());
  EXPECT_EQ(gfile[1].image, "a.bmp");
  EXPECT_EQ(f.Edit2->text(), u("桜"));
  EXPECT_EQ(f.Edit7->text(), "bgm.mid");
  EXPECT_TRUE(f.CheckBox1->isChecked());
  EXPECT_EQ(shown(), picturecolour);
}

TEST_F(EditorTest, AFailedAutoLoadKeepsNoFileAndQuitWritesIt) {
  // The comment line at the top is there to be found again, unchanged, in the file written on
  // quitting.
  auto &f = start("; mine\r\n[SLIDEFILE]\r\nslidefilename=" + dir.file("gone.sld") +
                  "\r\n[COLOR]\r\ncolor=255\r\n");
  EXPECT_EQ(bgcolor, 255);
  f.show();
  // Called directly, which spares the test the second's wait.
  f.Timer1Timer();
  EXPECT_EQ(slidefile, "no file");
  EXPECT_EQ(f.Edit3->text(), "no file");
  // A failed load leaves an interval of 1 in the header, not the 3 of a fresh start.
  EXPECT_EQ(gfile[0], (gfileb{"", "0", "", "1"}));

  // With the question declined nothing may be written, so "no file" must not turn up in the
  // settings yet.
  dialogs.confirms = {false};
  f.Button4->click();
  EXPECT_EQ(dialogs.asked.last(), u("confirm 終了します。(ファイルのセーブはしてありますか？)"));
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(readbytes(dir.file("karvent.ini")).find("no file"), std::string::npos);

  dialogs.confirms = {true};
  // Changed before the second try, so the expected text shows that quitting writes the current
  // colour and not the one read at the start.
  bgcolor = 65280;
  f.Button4->click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(readbytes(dir.file("karvent.ini")),
            "; mine\r\n[SLIDEFILE]\r\nslidefilename=no file\r\n[COLOR]\r\ncolor=65280\r\n");
}

TEST_F(EditorTest, QuitStopsWhenTheSettingsCannotBeWritten) {
  auto &f = start();
  f.show();
  // A directory of that name cannot be opened as a file for writing, whatever rights the test runs
  // with. It is made after start(), which therefore still finds no settings file.
  std::filesystem::create_directory(dir.file("karvent.ini"));
  dialogs.confirms = {true};
  f.Button4->click();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0],
            QString::fromStdString(dir.file("karvent.ini")) + u(" に書き込めません"));
  EXPECT_TRUE(f.isVisible());
}

TEST_F(EditorTest, ViewFrameShowsThePlaceholdersItMust) {
  auto &f = start();
  f.show();
  // Frame 2 has both a picture and a clip, and the clip decides what is shown. Frame 3 names a
  // picture that is not there and gets the mascot without an error box.
  gfile[2] = {"a.bmp", "", "clip.avi", "3"};
  gfile[3] = {"moved/away.bmp", "cap", "", "3"};
  gfile[4] = {"a.bmp", "", "", "3"};
  const std::pair<int, QColor> cases[] = {{2, avicolour}, {3, mascotcolour}, {4, picturecolour}};
  for (auto [n, colour] : cases) {
    f.curframe = n;
    f.viewframe(n);
    EXPECT_EQ(shown(), colour) << n;
    EXPECT_EQ(editframe, n);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
  f.curframe = 3;
  f.viewframe(3);
  EXPECT_EQ(f.Edit1->text(), "moved/away.bmp") << "the path stays as registered";
}

TEST_F(EditorTest, AMissingMascotIsReportedAfterTheFieldsAreSet) {
  auto &f = start();
  f.show();
  std::filesystem::remove(dir.file("mascot.bmp"));
  // With no picture of its own the frame needs the mascot, whose file has just been removed. By
  // the time the error is reported the caption, the interval and curframe are set, but editframe
  // still has its old value.
  gfile[5] = {"", "five", "", "7"};
  f.Edit5->setText("5");
  QTest::keyClick(f.Edit5, Qt::Key_Return);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0],
            u("ﾌｧｲﾙ ") + QString::fromStdString(dir.file("mascot.bmp")) + u(" は開けません"));
  EXPECT_EQ(f.Edit2->text(), "five");
  EXPECT_EQ(f.Edit6->text(), "7");
  EXPECT_EQ(f.curframe, 5);
  EXPECT_EQ(editframe, 1) << "editframe keeps its value";
}

TEST_F(EditorTest, NavigationStaysWithinTheFrames) {
  auto &f = start();
  f.show();
  f.SpinButton1->downbutton()->click();
  EXPECT_EQ(f.curframe, 1);

  // Each jump starts where the last one ended. The 0 is entered on frame 999 and must leave it
  // there, so a number too low does not lead to frame 1; the blank before 42 does no harm.
  const std::pair<const char *, int> jumps[] = {
      {"999", 999}, {"1000", 999}, {"0", 999}, {" 42", 42}};
  for (auto [text, frame] : jumps) {
    f.Edit5->setText(text);
    QTest::keyClick(f.Edit5, Qt::Key_Enter);
    EXPECT_EQ(f.curframe, frame) << text;
    EXPECT_EQ(f.Edit5->text().toInt(), frame) << text;
  }
  f.curframe = 999;
  // There is no frame after 999, yet the click shows the frame again: editframe, left at 42 by the
  // last jump, becomes 999.
  f.SpinButton1->upbutton()->click();
  EXPECT_EQ(f.curframe, 999);
  EXPECT_EQ(editframe, 999);

  // Text that is no number raises an error and stays in the field to be corrected, and the frame
  // does not change.
  f.Edit5->setText("abc");
  QTest::keyClick(f.Edit5, Qt::Key_Return);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0], u("'abc' は整数ではありません"));
  EXPECT_EQ(f.Edit5->text(), "abc");
  EXPECT_EQ(f.curframe, 999);

  QTest::keyClick(f.Edit5, Qt::Key_A);
  EXPECT_EQ(f.curframe, 999) << "typing alone never moves";
}

TEST_F(EditorTest, DoubleClickOnTheNumberGoesToTheLastFrame) {
  auto &f = start();
  f.show();
  f.curframe = 7;
  for (auto button : {Qt::RightButton, Qt::MiddleButton})
    QTest::mouseDClick(f.Edit5, button);
  EXPECT_EQ(f.curframe, 7) << "only a left double-click";
  // All frames are empty here, so the last one counts as 1. A caption alone is enough to make
  // frame 40 the last one below.
  QTest::mouseDClick(f.Edit5, Qt::LeftButton);
  EXPECT_EQ(f.curframe, 1);
  gfile[40].comment = "only a caption";
  QTest::mouseDClick(f.Edit5, Qt::LeftButton);
  EXPECT_EQ(f.curframe, 40);
  EXPECT_EQ(f.Edit5->text(), "40");
}

TEST_F(EditorTest, WholePictureToggleAndPanelHiding) {
  auto &f = start();
  f.show();
  EXPECT_EQ(f.Image1->size(), QSize(750, 351));
  f.Button3->click();
  EXPECT_TRUE(f.Image1->autosize());
  // The button names the mode the next click brings: 部分 (part) while the picture is whole, 全画
  // (whole) while it is in part mode.
  EXPECT_EQ(f.Button3->text(), u("部分"));
  f.Button3->click();
  EXPECT_FALSE(f.Image1->autosize());
  EXPECT_EQ(f.Image1->size(), QSize(600, 281)) << "not the design size";
  EXPECT_EQ(f.Button3->text(), u("全画"));

  // Only a left double-click hides the panel.
  for (auto button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseDClick(f.Image1, button);
    QTest::mouseDClick(&f, button, {}, QPoint(790, 200));
  }
  EXPECT_FALSE(f.Panel1->isHidden());

  // From part mode: hide shows the whole picture, the next returns to part mode.
  QTest::mouseDClick(f.Image1, Qt::LeftButton);
  EXPECT_TRUE(f.Panel1->isHidden());
  EXPECT_TRUE(f.Image1->autosize());
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QTest::mouseDClick(&f, Qt::LeftButton, {}, QPoint(790, 200));
  EXPECT_FALSE(f.Panel1->isHidden());
  EXPECT_FALSE(f.Image1->autosize());
  EXPECT_EQ(f.Image1->size(), QSize(600, 281));
  // Qt keeps override cursors on a stack, so null shows that the cross set on hiding was taken off
  // again and none is left behind.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // From whole-picture mode the picture stays whole.
  f.Button3->click();
  // The first call hides the panel, the second brings it back.
  f.Image1DblClick();
  f.Image1DblClick();
  EXPECT_TRUE(f.Image1->autosize());
  EXPECT_EQ(f.Button3->text(), u("部分"));
}

// Part mode fits a picture larger than the picture area into it; the
// whole-picture mode keeps its natural size.
TEST_F(EditorTest, PartModeFitsLargePictures) {
  // Red up to column 749 and blue from 750. Fitted into the 750×351 box the picture is halved to
  // 750×100, so column 745 shows source column 1490, which is blue; unfitted it shows column 745
  // itself, which is red.
  QImage wide(1500, 200, QImage::Format_RGB32);
  wide.fill(Qt::red);
  for (int y = 0; y < 200; ++y)
    for (int x = 750; x < 1500; ++x)
      wide.setPixelColor(x, y, Qt::blue);
  ASSERT_TRUE(wide.save(QString::fromStdString(dir.file("wide.bmp")), "BMP"));
  auto &f = start();
  gfile[1].image = "wide.bmp";
  f.show();
  for (const bool fit : {true, false}) {
    fitpictures = fit;
    f.viewframe(1);
    const QImage drawn = f.Image1->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(745, 5), QColor(fit ? Qt::blue : Qt::red)) << fit;
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(Qt::red));
    if (fit) {
      // Row 150 lies below the 100 rows of the shrunk picture.
      EXPECT_NE(drawn.pixelColor(5, 150), QColor(Qt::red)) << "shrunk to 750×100";
      EXPECT_EQ(f.Image1->picture().size(), QSize(750, 100)) << "decoded for the box";
    }
  }
  // The loop ended with fitting off. It is on again here, to show that whole-picture mode takes no
  // notice of it.
  fitpictures = true;
  f.Button3->click(); // whole-picture mode: natural size
  EXPECT_EQ(f.Image1->size(), QSize(1500, 200));
  EXPECT_EQ(f.Image1->picture().size(), QSize(1500, 200));
  f.Button3->click(); // back to part mode, 600×281
  // The width limits the scale: 600 / 1500 is 0.4, and 0.4 of 200 rows is 80.
  EXPECT_EQ(f.Image1->picture().size(), QSize(600, 80));
}

TEST_F(EditorTest, DraggingThePanel) {
  auto &f = start();
  f.show();
  // The mouse moved over a widget with no button held, as mouse tracking
  // reports it.
  const auto hover = [](QWidget *widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  };
  QTest::mousePress(f.Panel1, Qt::LeftButton, {}, QPoint(300, 110)); // a bare part of it
  EXPECT_TRUE(f.paneldrag.dragging());
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
  // Over the panel the move counts from the grabbed point: from 300,110 to 320,125 is 20,15, which
  // takes the panel from 0,390 to 20,405.
  QTest::mouseMove(f.Panel1, QPoint(320, 125));
  EXPECT_EQ(f.Panel1->pos(), QPoint(20, 405)) << "the grabbed point follows the mouse";
  // Over the window itself the panel's corner goes 2 pixels right of and below the mouse.
  QTest::mouseMove(&f, QPoint(100, 50));
  EXPECT_EQ(f.Panel1->pos(), QPoint(102, 52));
  // The picture reports the mouse in its own coordinates, which have to be turned into the
  // window's first: 5,5 puts the panel at 27,37, not at 7,7.
  QTest::mouseMove(f.Image1, QPoint(5, 5));
  EXPECT_EQ(f.Panel1->pos(), QPoint(27, 37));
  QTest::mouseRelease(f.Panel1, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(f.paneldrag.dragging());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  hover(&f, QPoint(300, 300));
  hover(f.Panel1, QPoint(50, 50));
  EXPECT_EQ(f.Panel1->pos(), QPoint(27, 37)) << "no drag, no move";

  // The panel's labels and frames are not the panel.
  for (QWidget *part : std::initializer_list<QWidget *>{f.Label1, f.Label3, f.Label4, f.Shape1,
                                                        f.Shape2, f.Label6}) {
    SCOPED_TRACE(part->metaObject()->className());
    // A whole press, move and release on such a part must start no drag and leave both the panel
    // and the cursor alone.
    QTest::mousePress(part, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(f.paneldrag.dragging());
    QTest::mouseMove(part, QPoint(40, 30));
    QTest::mouseRelease(part, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(f.Panel1->pos(), QPoint(27, 37));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// The hand is the panel's: its surface and the labels and frames drawn on
// it. Its controls show their own cursors.
TEST_F(EditorTest, TheHandIsThePanelsNotItsControls) {
  auto &f = start();
  for (QWidget *part :
       std::initializer_list<QWidget *>{f.Panel1, f.Label1, f.Label3, f.Label4, f.Shape1, f.Shape2})
    EXPECT_EQ(part->cursor().shape(), Qt::PointingHandCursor) << part->metaObject()->className();
  // Label6 belongs here, with the arrow, although Label1, Label3 and Label4 show the hand.
  for (QWidget *control : std::initializer_list<QWidget *>{
           f.Button1, f.Button4, f.Button9, f.Button17, f.Button14, f.SpinButton1, f.SpinButton2,
           f.SpeedButton1, f.Panel2, f.Label6, f.Panel3})
    EXPECT_EQ(control->cursor().shape(), Qt::ArrowCursor) << control->metaObject()->className();
  for (QWidget *edit : std::initializer_list<QWidget *>{f.Edit2, f.Edit5})
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(EditorTest, ReadSldAppliesTheHeaderToTheWindow) {
  auto &f = start();
  f.show();
  const auto path = dir.file("x.sld");
  writebytes(path, "\r\n-1\r\nmain.mp3\r\n3\r\na.bmp\r\n\r\n\r\n3\r\n");
  f.readsld(path);
  EXPECT_TRUE(f.CheckBox1->isChecked());
  EXPECT_EQ(gfile[0].comment, "-1");
  EXPECT_EQ(f.Edit7->text(), "main.mp3");

  // The box changes: its handler stores "0" over the file's empty flag.
  writebytes(path, "\r\n\r\n\r\n3\r\n");
  f.readsld(path);
  EXPECT_FALSE(f.CheckBox1->isChecked());
  EXPECT_EQ(gfile[0].comment, "0");
  // The box does not change: the header keeps the file's text.
  f.readsld(path);
  EXPECT_EQ(gfile[0].comment, "");
  EXPECT_EQ(f.curframe, 1);
  EXPECT_TRUE(dialogs.informs.isEmpty());
}

TEST_F(EditorTest, ALongFileLoadsTheFirst999FramesAndSaysSo) {
  auto &f = start();
  f.show();
  // 1005 records are the header and 1004 frames, five more than the table takes.
  writebytes(dir.file("long.sld"), records(1005));
  // Moved off frame 1, so that the 1 in Edit5 below can only come from the load.
  f.curframe = 9;
  f.readsld(dir.file("long.sld"));
  EXPECT_EQ(dialogs.informs.size(), 1);
  EXPECT_EQ(gfile[999].comment, "cap999");
  EXPECT_EQ(f.Edit5->text(), "1") << "the load went on to show frame 1";
  EXPECT_EQ(f.Edit2->text(), "cap1");
}

TEST_F(EditorTest, CaptionsAreLimitedTo48TypedBytes) {
  auto &f = start();
  f.show();
  f.Edit2->setFocus();
  QTest::keyClicks(f.Edit2, QString(60, QLatin1Char('x')));
  EXPECT_EQ(f.Edit2->text().size(), 48);

  // Full-width characters count two bytes; what CP932 cannot hold is left
  // out. (Pastes and input-method phrases: CommandTest.CaptionsTakeOneLine...)
  f.Edit2->clear();
  QInputMethodEvent phrase;
  // 25 characters of two bytes make 50, so only 24 of them fit into 48 bytes. The é has no place
  // in CP932.
  phrase.setCommitString(QString(25, QChar(0x3042)) + u("é"));
  QApplication::sendEvent(f.Edit2, &phrase);
  EXPECT_EQ(f.Edit2->text(), QString(24, QChar(0x3042)));
  f.Edit2->clear();
  phrase.setCommitString(u("café"));
  QApplication::sendEvent(f.Edit2, &phrase);
  EXPECT_EQ(f.Edit2->text(), u("caf"));

  // The limit is on typing. A longer caption from a file is shown in full, and showing it must not
  // write a shortened one back to the table.
  const std::string longcaption(100, 'y');
  gfile[1].comment = longcaption;
  f.viewframe(1);
  EXPECT_EQ(f.Edit2->text().size(), 100) << "text from a file is not limited";
  EXPECT_EQ(gfile[1].comment, longcaption);
}

TEST_F(EditorTest, ActivationShowsEditframeButNotAfterAnErrorBox) {
  auto &f = start();
  f.show();
  QEvent activate(QEvent::WindowActivate);
  editframe = 5; // as the slide list leaves it
  gfile[5].comment = "five";
  // Activation is sent by hand, so the test does not depend on a window manager. The editor
  // answers it by showing the frame editframe names.
  QApplication::sendEvent(&f, &activate);
  EXPECT_EQ(f.curframe, 5);
  EXPECT_EQ(f.Edit2->text(), "five");

  f.Edit5->setText("x");
  QTest::keyClick(f.Edit5, Qt::Key_Return);
  ASSERT_EQ(dialogs.errors.size(), 1);
  // After an error box the next activation is only the box going away, so the rejected text has to
  // stay for the user to correct.
  QApplication::sendEvent(&f, &activate); // the error box closing
  EXPECT_EQ(f.Edit5->text(), "x");
  QWidget other; // another window of the program, as the slide list
  // This event goes to the other window, yet it decides how the editor takes its own next
  // activation: as a return, which shows editframe again and drops the x.
  QApplication::sendEvent(&other, &activate);
  QApplication::sendEvent(&f, &activate); // the user coming back from it
  EXPECT_EQ(f.Edit5->text(), "5");
}

// Coming back from another program is no return to the editor: a frame
// number typed without Enter stays, and so do the caption's caret and undo.
TEST_F(EditorTest, ComingBackFromAnotherProgramKeepsWhatWasTyped) {
  auto &f = start();
  f.show();
  QEvent activate(QEvent::WindowActivate);
  QEvent deactivate(QEvent::WindowDeactivate);
  // Gets the first activation, which may show the frame, out of the way before anything is typed.
  QApplication::sendEvent(&f, &activate);
  f.Edit5->setText("7");
  QTest::keyClicks(f.Edit2, "ab");
  // Showing the frame again would set the caption's text, and QLineEdit::setText moves the caret
  // to the end and clears the undo history. A caret between a and b would give that away.
  f.Edit2->setCursorPosition(1);
  QApplication::sendEvent(&f, &deactivate); // another program is active
  QApplication::sendEvent(&f, &activate);   // and the editor again
  EXPECT_EQ(f.Edit5->text(), "7");
  EXPECT_EQ(f.Edit2->cursorPosition(), 1);
  EXPECT_TRUE(f.Edit2->isUndoAvailable());

  QWidget other; // another window of the program
  QApplication::sendEvent(&other, &activate);
  QApplication::sendEvent(&f, &activate);
  EXPECT_EQ(f.Edit5->text(), "1") << "back from the program's own window: frame editframe";
}

// Stands in for a desktop program that opens files and records the addresses it is given.
// QDesktopServices calls its handler by the name of a slot, so this has to be a QObject with a
// slot that takes a QUrl.
class HelpHandler : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public slots:
  void open(const QUrl &url) { opened << url; }
};

TEST_F(EditorTest, HelpHandsTheHelpFileOverOrOpensTheGuide) {
  // The help file, whatever its letter case, goes to the desktop when it can
  // take it (offscreen, nothing can without a handler); otherwise the guide
  // in the working folder opens in the help window.
  struct Case {
    // The scene: a help file is there, the desktop can take it, the guide is there. The outcome is
    // in the next three: the file was handed over, the help window is open, an error was reported.
    bool hlp, desktop, guide;
    bool handed, window, error;
  } cases[] = {
      {false, true, false, false, false, true}, {false, true, true, false, true, false},
      {true, true, false, true, false, false},  {true, true, true, true, false, false},
      {true, false, true, false, true, false},  {true, false, false, false, false, true},
  };
  QDir().mkpath(QString::fromStdString(dir.file("help")));
  auto &f = start();
  f.show();
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "hlp " << c.hlp << " desktop " << c.desktop << " guide " << c.guide);
    // Each pass starts clean. The files, the help window and the errors of the pass before would
    // otherwise be taken for results of this one.
    QFile::remove(QString::fromStdString(dir.file("Karvent.hlp")));
    QFile::remove(QString::fromStdString(dir.file("help/index.html")));
    if (c.hlp)
      writebytes(dir.file("Karvent.hlp"), "help");
    if (c.guide)
      writebytes(dir.file("help/index.html"), "<h2>はじめに</h2><p>guide</p>");
    // Deleting the window also takes it off the editor's list of children; on the first pass the
    // pointer is null, which delete allows.
    delete f.findChild<HelpWindow *>();
    dialogs.errors.clear();
    HelpHandler handler;
    if (c.desktop)
      QDesktopServices::setUrlHandler("file", &handler, "open");
    f.SpeedButton1->click();
    // Done before the pass ends, because the handler is a local object and Qt would be left with a
    // registration for one that is gone.
    QDesktopServices::unsetUrlHandler("file");

    EXPECT_EQ(handler.opened.size(), c.handed ? 1 : 0);
    if (c.handed) {
      EXPECT_EQ(handler.opened[0].toLocalFile().toStdString(), dir.file("Karvent.hlp"));
    }
    // Null when no help window was made in this pass, which counts as not open.
    auto *help = f.findChild<HelpWindow *>();
    EXPECT_EQ(help && help->isVisible(), c.window);
    if (help) {
      EXPECT_EQ(help->Contents->topLevelItem(0)->text(0), u("はじめに"));
    }
    ASSERT_EQ(dialogs.errors.size(), c.error ? 1 : 0);
    if (c.error) {
      EXPECT_TRUE(dialogs.errors[0].contains(QString::fromStdString(dir.file("help/index.html"))));
    }
  }
}

TEST_F(EditorTest, TheHelpWindowIsOpenedOnce) {
  QDir().mkpath(QString::fromStdString(dir.file("help")));
  writebytes(dir.file("help/index.html"), "<h2>はじめに</h2>");
  auto &f = start();
  f.SpeedButton1->click();
  f.findChild<HelpWindow *>()->close();
  // The second click has to show the help again without leaving a second window among the editor's
  // children.
  f.SpeedButton1->click();
  EXPECT_EQ(f.findChildren<HelpWindow *>().size(), 1);
  EXPECT_TRUE(f.findChild<HelpWindow *>()->isVisible());
}

TEST_F(EditorTest, F1OpensTheHelpAsTheHelpButtonDoes) {
  QDir().mkpath(QString::fromStdString(dir.file("help")));
  writebytes(dir.file("help/index.html"), "<h2>はじめに</h2>");
  auto &f = start();
  f.show();
  // Qt gives the keyboard focus and window shortcuts to the active window, so the editor is made
  // active before F1 is sent to its caption field.
  QApplication::setActiveWindow(&f);
  f.Edit2->setFocus(); // typing a caption
  QTest::keyClick(f.Edit2, Qt::Key_F1);
  auto *help = f.findChild<HelpWindow *>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->Contents->topLevelItem(0)->text(0), u("はじめに"));
  // F1 must not leave anything in the caption being typed.
  EXPECT_EQ(f.Edit2->text(), "");
}

#include "sld1_test.moc"
