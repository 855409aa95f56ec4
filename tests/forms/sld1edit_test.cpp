/*
 * Drives the edit form through its own buttons, boxes and key presses and checks what reaches the
 * shared table gfile, the form's fields and the global settings. A test usually fills gfile, sets
 * curframe and calls viewframe so that the fields match the table, then queues dialog answers and
 * clicks. In the dialogs object an empty queue counts as a cancel, and what was asked or reported
 * is kept for the checks. Entry 0 is the header: its comment is the endless flag, its sound the
 * main music, its interval the one given to newly registered pictures.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "editorfixture.h"
#include "fieldinput.h"
#include "forms/forms.h"
#include "forms/sld2.h"
#include "forms/sld4.h"
#include "forms/sld7.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/spinbutton.h"

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Frames 1..10 in use; each field says which frame it came from.
void tenframes() {
  // The values go in as image, comment, sound, interval, so frame 4 becomes a.bmp, "c4", no sound
  // and "4".
  for (int n = 1; n <= 10; ++n) {
    const auto s = std::to_string(n);
    gfile[n] = {"a.bmp", "c" + s, "", s};
  }
}

std::string commentof(int n) {
  return gfile[n].comment;
}
} // namespace

class CommandTest : public EditorTest {
protected:
  TForm1 &f() { return *form; }
  void SetUp() override {
    EditorTest::SetUp();
    start();
    form->show();
  }
  QString pic(const char *name) { return QString::fromStdString(dir.file(name)); }
};

// A click converts the text to a 32-bit int, moves it by one and applies only the limit that lies
// in its direction. So 2147483647 going up must end at 1000 without overflowing on the way, while
// -2147483648 going up becomes -2147483647 and is not lifted to 1. 2147483648 does not fit the int
// and is refused like "x".
TEST_F(CommandTest, IntervalButtonsStayWithin1To1000) {
  struct Case {
    const char *interval;
    bool up;
    const char *after; // nullptr: the conversion error, nothing changes
  };
  const Case cases[] = {{"1000", true, "1000"},
                        {"1", false, "1"},
                        {"5", true, "6"},
                        {"5", false, "4"},
                        {"", true, nullptr},
                        {"x", false, nullptr},
                        {"2147483647", true, "1000"},
                        {"-2147483648", false, "1"},
                        {"-2147483648", true, "-2147483647"},
                        {"2147483648", true, nullptr}};
  for (const auto &c : cases) {
    gfile[3].interval = c.interval;
    f().curframe = 3;
    f().viewframe(3);
    dialogs.errors.clear();
    (c.up ? f().SpinButton2->upbutton() : f().SpinButton2->downbutton())->click();
    if (c.after) {
      EXPECT_EQ(gfile[3].interval, c.after) << c.interval;
      EXPECT_EQ(f().Edit6->text(), c.after);
    } else {
      EXPECT_EQ(dialogs.errors, QStringList{u("'") + c.interval + u("' は整数ではありません")});
      EXPECT_EQ(gfile[3].interval, c.interval);
    }
  }
}

TEST_F(CommandTest, BatchIntervalChange) {
  // The table is not reset between cases, so their order matters: "7" is stored, the three refused
  // answers must leave it standing, and the cancelled dialog then yields its default of 3, which
  // is applied like a typed answer. " 012" is stored as the number 12.
  const std::pair<std::optional<const char *>, const char *> cases[] = {
      {"7", "7"}, {"0", "7"}, {"abc", "7"}, {"", "7"}, {std::nullopt, "3"}, {" 012", "12"}};
  for (auto [answer, interval] : cases) {
    dialogs.inputs.clear();
    if (answer)
      dialogs.inputs.push_back(u(*answer));
    f().Button17->click();
    EXPECT_EQ(dialogs.asked.last(),
              u("input 表示間隔一括変更|表示間隔秒数を１秒以上で入力して下さい|3"));
    EXPECT_EQ(gfile[0].interval, interval) << answer.value_or("cancel");
    EXPECT_EQ(gfile[999].interval, interval);
  }
  dialogs.inputs = {"7"};
  f().Button17->click();
  dialogs.files = {{pic("a.bmp")}};
  f().Button15->click();
  EXPECT_EQ(gfile[1].interval, "7") << "registered pictures take the header's interval";
}

TEST_F(CommandTest, DeleteFrameShiftsAndShowsTheNextOneDirectly) {
  tenframes();
  // Frame 6 becomes a movie without a picture; after the delete it stands at 5 and has to be
  // displayed from there.
  gfile[6].sound = "clip.avi";
  gfile[6].image = "";
  f().Edit5->setText("5");
  QTest::keyClick(f().Edit5, Qt::Key_Return);
  editframe = 2; // as the list might leave it
  f().Button7->click();
  EXPECT_EQ(commentof(5), "c6");
  EXPECT_EQ(commentof(9), "c10");
  // Frame 10 takes over the unused entry 11, which has only the interval "3", while 999 has no
  // entry behind it and ends up with all its fields empty.
  EXPECT_EQ(gfile[10], (gfileb{"", "", "", "3"}));
  EXPECT_EQ(gfile[999], gfileb{});
  EXPECT_EQ(f().curframe, 5);
  EXPECT_EQ(f().Edit2->text(), "c6");
  EXPECT_EQ(f().Edit4->text(), "clip.avi");
  EXPECT_EQ(f().Image1->picture().pixelColor(0, 0), mascotcolour) << "no avi.bmp here";
  EXPECT_EQ(editframe, 2) << "untouched";

  // Entry 999's empty interval then makes the interval buttons fail.
  f().curframe = 999;
  f().Button7->click();
  EXPECT_EQ(gfile[999], gfileb{});
  f().SpinButton2->upbutton()->click();
  EXPECT_EQ(dialogs.errors, QStringList{u("'' は整数ではありません")});
}

// The table moves up first and the new frame 1 is shown afterwards. Loading missing.jpg fails
// before the caption box is filled, so gfile[1] already holds "c2" while Edit2 still reads "c1".
TEST_F(CommandTest, DeleteReportsAPictureThatCannotBeShownAfterShifting) {
  tenframes();
  gfile[2].image = "missing.jpg";
  f().curframe = 1;
  f().viewframe(1);
  f().Button7->click();
  EXPECT_EQ(commentof(1), "c2") << "the table shifted";
  EXPECT_EQ(dialogs.errors, QStringList{u("ﾌｧｲﾙ missing.jpg は開けません")});
  EXPECT_EQ(f().Edit2->text(), "c1") << "the fields still show the deleted frame";
}

TEST_F(CommandTest, NewTable) {
  tenframes();
  slidefile = "/old/show.sld";
  // The number typed becomes the interval of the new table, and 0 is taken as a refusal that
  // leaves the old table alone.
  dialogs.inputs = {"0"};
  f().Button5->click();
  EXPECT_EQ(dialogs.informs, QStringList{u("初期化をしません")});
  EXPECT_EQ(commentof(1), "c1");

  dialogs.inputs = {"abc"};
  f().Button5->click();
  EXPECT_EQ(dialogs.errors, QStringList{u("'abc' は整数ではありません")});
  EXPECT_EQ(commentof(1), "c1");

  f().CheckBox1->setChecked(true);
  f().curframe = 7;
  dialogs.informs.clear();
  dialogs.inputs = {"5"};
  f().Button5->click(); // the picture dialog is cancelled
  EXPECT_EQ(dialogs.informs, QStringList{u("初期化しました。続いて画像を登録します。")});
  EXPECT_EQ(dialogs.asked.last(), u("files 一括登録|") + f().OpenPictureDialog2.filter);
  EXPECT_FALSE(f().CheckBox1->isChecked());
  EXPECT_EQ(gfile[0], (gfileb{"", "0", "", "5"}));
  EXPECT_EQ(gfile[1], (gfileb{"", "", "", "5"}));
  EXPECT_EQ(f().curframe, 1);
  EXPECT_EQ(f().Edit3->text(), "");
  EXPECT_EQ(slidefile, "/old/show.sld") << "the next display shows the old name again";
  EXPECT_TRUE(f().lastfile.empty());
}

// Loading has to fill the header before it sets the box, because the "0" stored by the box's
// handler must replace the "1" read from the file.
TEST_F(CommandTest, LoadSetsTheEndlessBoxFromTheHeader) {
  struct Case {
    const char *flag;
    bool checkedbefore, checked;
    const char *headerafter;
  };
  const Case cases[] = {
      {"-1", false, true, "-1"},    {"0", true, false, "0"},
      {"1", true, false, "0"},      // the box changes: its handler stores "0"
      {"1", false, false, "1"},     // no change: the file's text stays
      {"-1 ", false, false, "-1 "}, // not exactly "-1"
  };
  std::filesystem::create_directory(dir.file("shows"));
  const auto path = dir.file("shows/x.sld");
  for (const auto &c : cases) {
    // The file holds four lines for each entry: image, comment, sound and interval. The header
    // thus has an empty image, the flag as comment, bgm.mid as sound and 3 as interval, followed
    // by frame 1 with a.bmp.
    writebytes(path, std::string("\r\n") + c.flag + "\r\nbgm.mid\r\n3\r\na.bmp\r\n\r\n\r\n3\r\n");
    f().CheckBox1->setChecked(c.checkedbefore);
    showfrom = showto = manualfrom = 9;
    dialogs.files = {{QString::fromStdString(path)}};
    f().Button2->click();
    EXPECT_EQ(f().CheckBox1->isChecked(), c.checked) << c.flag;
    EXPECT_EQ(gfile[0].comment, c.headerafter) << c.flag;
  }
  EXPECT_EQ(slidefile, path);
  EXPECT_EQ(f().lastfile, path);
  EXPECT_EQ(f().Edit3->text().toStdString(), path);
  EXPECT_EQ(f().Edit7->text(), "bgm.mid");
  EXPECT_EQ((std::array{showfrom, showto, manualfrom}), (std::array{1, 1, 1}));
  EXPECT_EQ(QDir::currentPath().toStdString(), dir.file("shows")) << "the file's folder is current";

  // A file that is not there: the reader says "no file", the command the path.
  dialogs.files = {{pic("gone.sld")}};
  // The path is taken over although there is nothing to read, and frame 1 must lose the a.bmp of
  // the previous load.
  f().Button2->click();
  EXPECT_EQ(slidefile, dir.file("gone.sld"));
  EXPECT_EQ(gfile[1].image, "");
}

TEST_F(CommandTest, BatchRegistrationEndsOnTheLastFrameWritten) {
  struct Case {
    bool insert;
    int at, count, last;
    int oldat, oldnow; // old frame oldat now stands at oldnow (0: nothing to check)
  };
  // The files go in from frame "at" and stop at 999; the last one written becomes the current
  // frame. Three files at 5 fill 5 to 7: inserting moves old frame 5 to 5 + 3 = 8, overwriting
  // leaves old frame 8 in place. Ten files at 995 fill 995 to 999 and the other five are dropped.
  const Case cases[] = {
      {false, 5, 3, 7, 8, 8},     {true, 5, 3, 7, 5, 8},      {true, 998, 1, 998, 998, 999},
      {true, 995, 10, 999, 0, 0}, {false, 999, 2, 999, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE((c.insert ? "insert " : "overwrite ") + std::to_string(c.count) + " at " +
                 std::to_string(c.at));
    for (int n = 1; n <= maxframe; ++n)
      gfile[n] = {"old.bmp", "c" + std::to_string(n), "", "3"};
    gfile[0].interval = "4";
    QStringList chosen;
    for (int i = 0; i < c.count; ++i)
      chosen << pic("a.bmp");
    f().curframe = c.at;
    dialogs.files = {chosen};
    (c.insert ? f().Button12 : f().Button15)->click();
    EXPECT_EQ(f().curframe, c.last);
    EXPECT_EQ(f().Edit5->text().toInt(), c.last);
    EXPECT_EQ(gfile[c.at], (gfileb{dir.file("a.bmp"), "", "", "4"}));
    EXPECT_EQ(f().Image1->picture().pixelColor(0, 0), picturecolour);
    if (c.oldnow) {
      EXPECT_EQ(commentof(c.oldnow), "c" + std::to_string(c.oldat));
    }
  }
  // A cancelled insert must not have opened a gap in the table by the time the dialog returns.
  const auto before = gfile;
  f().Button12->click(); // cancelled
  EXPECT_EQ(gfile, before);
}

TEST_F(CommandTest, PathsASlideFileCannotHoldAreRefusedByName) {
  // A Linux name may hold a line end or Ctrl-Z, which would end the slide
  // file's line, or the file, there; the message shows them visibly.
  dialogs.files = {{pic("café.bmp"), pic("a.bmp"), pic("two\nlines.bmp"), pic("z\x1a.bmp")}};
  // The usable a.bmp sits between refused names: it must land in frame 1, with no gap left for
  // café.bmp, whose é has no Shift-JIS code.
  f().Button15->click();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(
      dialogs.errors[0],
      u("次のファイルは名前にスライドファイルで使えない文字を含むため、登録しませんでした。\n") +
          pic("café.bmp") + "\n" + pic("two␊lines.bmp") + "\n" + pic("z␚.bmp"));
  EXPECT_EQ(gfile[1].image, dir.file("a.bmp"));
  EXPECT_EQ(gfile[2].image, "");
  EXPECT_EQ(f().curframe, 1);

  dialogs.errors.clear();
  dialogs.files = {{pic("bgm\r.mid")}};
  f().Button10->click();
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains(pic("bgm␍.mid")));
  EXPECT_EQ(gfile[0].sound, "");
}

TEST_F(CommandTest, SoundsAndMainMusic) {
  gfile[1].image = "a.bmp";
  f().viewframe(1);
  dialogs.files = {{pic("clip.avi")}};
  f().Button8->click();
  EXPECT_EQ(gfile[1].sound, dir.file("clip.avi"));
  EXPECT_EQ(shown(), avicolour) << "a movie shows avi.bmp at once";
  f().Button9->click();
  EXPECT_EQ(gfile[1].sound, "");
  EXPECT_EQ(shown(), picturecolour);

  dialogs.files = {{pic("bgm.mid")}};
  f().Button10->click();
  EXPECT_EQ(gfile[0].sound, dir.file("bgm.mid"));
  EXPECT_EQ(f().Edit7->text(), pic("bgm.mid"));
  EXPECT_EQ(dialogs.asked.last(), u("files |BGM|*.wav;*.mid;*.mp3|AVI|*.avi|ALL|*.*"));

  dialogs.confirms = {false};
  f().Button13->click();
  EXPECT_EQ(dialogs.asked.last(), u("confirm メインＢＧＭを削除しますか"));
  EXPECT_EQ(gfile[0].sound, dir.file("bgm.mid"));
  dialogs.confirms = {true};
  f().Button13->click();
  EXPECT_EQ(gfile[0].sound, "");
  EXPECT_EQ(f().Edit7->text(), "");
}

TEST_F(CommandTest, FileDialogsOfferTheirDefaultNamesUntilAFileIsChosen) {
  f().Button2->click(); // each cancelled
  f().Button8->click();
  f().Button12->click();
  EXPECT_EQ(dialogs.names,
            (QStringList{"*.sld", "*.wav;*.mid;*.mp3", "*.jpg;*.bmp;*.emf;*.wmf;*.ico"}));
  dialogs.files = {{pic("b.wav")}};
  f().Button8->click();
  f().Button10->click(); // the same dialog
  // The name is offered without its folder, and it carries over from the sound button to the main
  // music button.
  EXPECT_EQ(dialogs.names.last(), "b.wav");
}

TEST_F(CommandTest, ColourDialogRemembersItsLastChoice) {
  dialogs.colours = {QColor(255, 0, 0)};
  f().Button11->click();
  EXPECT_EQ(dialogs.asked.last(), "colour #000000");
  // Red sits in the lowest byte, so QColor(255, 0, 0) is stored as 0x0000FF; full blue would be
  // 0xFF0000.
  EXPECT_EQ(bgcolor, 0x0000FF) << "0x00BBGGRR";
  f().Button11->click(); // cancelled
  EXPECT_EQ(dialogs.asked.last(), "colour #ff0000");
  EXPECT_EQ(bgcolor, 0x0000FF);
}

TEST_F(CommandTest, EndlessBoxAndCaptions) {
  f().CheckBox1->click();
  EXPECT_EQ(gfile[0].comment, "-1");
  f().CheckBox1->setChecked(false);
  EXPECT_EQ(gfile[0].comment, "0");

  // A caption with bytes that are not Shift-JIS survives being shown.
  gfile[2].comment = "a\xFF\x82\xA0";
  f().curframe = 2;
  f().viewframe(2);
  EXPECT_EQ(gfile[2].comment, "a\xFF\x82\xA0");
  f().Edit2->setFocus();
  f().Edit2->end(false);
  QTest::keyClicks(f().Edit2, "b");
  // The literal is split because \xA0b would be read as one hex escape.
  EXPECT_EQ(gfile[2].comment, "a?\x82\xA0"
                              "b");

  // A long caption from a file can be shortened by deleting.
  gfile[3].comment = std::string(60, 'x');
  f().curframe = 3;
  f().viewframe(3);
  f().Edit2->end(false);
  // 59 bytes still exceed the 48 allowed, so the limit has to let an edit through that shortens
  // the text and refuse one that adds to it.
  QTest::keyClick(f().Edit2, Qt::Key_Backspace);
  EXPECT_EQ(gfile[3].comment, std::string(59, 'x'));
  QTest::keyClick(f().Edit2, Qt::Key_Y);
  EXPECT_EQ(gfile[3].comment, std::string(59, 'x')) << "but not lengthened";
}

TEST_F(CommandTest, CaptionsTakeOneLineFromEveryEntryAndStayWithin48Bytes) {
  for (const auto &c : captioncases) {
    for (Entry how : entries) {
      SCOPED_TRACE(std::string(entryname(how)) + " of " + c.added);
      // Caption and field are put back each time, as the previous way of entering text has changed
      // both.
      gfile[1].comment = c.before;
      f().curframe = 1;
      f().viewframe(1);
      EXPECT_EQ(f().Edit2->text(), fromcp932(c.before)) << "shown as held";
      enter(f().Edit2, how, u(c.added));
      EXPECT_EQ(gfile[1].comment, c.after);
      EXPECT_EQ(f().Edit2->text(), fromcp932(c.after));
    }
  }
}

TEST_F(CommandTest, WindowButtons) {
  Form2 = new TForm2;
  Form4 = new TForm4;
  Form7 = new TForm7;
  f().Button16->click();
  EXPECT_FALSE(Form4->isVisible()) << "no picture, no show";
  f().Button6->click();
  f().Button14->click();
  EXPECT_TRUE(Form7->isVisible());
  EXPECT_TRUE(Form2->isVisible());
  gfile[4].image = "a.bmp";
  f().Button16->click();
  EXPECT_TRUE(Form4->isVisible());
  delete Form2;
  delete Form4;
  delete Form7;
  // The pointers are global, so they are cleared to keep later code from following them to a
  // deleted window.
  Form2 = nullptr;
  Form4 = nullptr;
  Form7 = nullptr;
}
