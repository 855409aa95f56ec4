/*
 * Drives the list form through real mouse and key events and checks what each action does to the
 * shared frame table gfile, to the windows it opens and to the error messages. A test fills gfile,
 * queues the answers of the file dialog in dialogs.files, picks an action with choose and
 * double-clicks a frame. It then reads back gfile, editframe, the boxes on the form and the
 * dialogs' records. gfile, editframe and the form pointers are globals, so every test starts from
 * the fixture's set-up and writes the entries it relies on.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <functional>

#include "forms/sld6.h"
#include "forms/sld7.h"
#include "forms/sld8.h"
#include "listfixture.h"
#include "platform/picture/pictureload.h"
#include "platform/widgets/picturebox.h"

namespace {
// Every frame says which it was: its caption is its old number.
void numberedtable() {
  // Caption and interval both carry the number, so a record that moved only in part shows up as a
  // mismatch.
  for (int n = 1; n <= maxframe; ++n)
    gfile[n] = {"", "c" + std::to_string(n), "", std::to_string(n)};
  // Frame 0 holds the interval that newly registered pictures receive; no numbered frame 1 to 8 or
  // 10 upward has "9", so finding it there marks a fresh entry.
  gfile[0].interval = "9";
}

// The old numbers the frames hold now, for the frames given.
std::vector<std::string> captions(int from, int to) {
  // Both ends are included: captions(4, 6) gives three entries.
  std::vector<std::string> out;
  for (int n = from; n <= to; ++n)
    out.push_back(gfile[n].comment);
  return out;
}

using enum ListAction;

// Records what the status box shows each time it is painted.
class PaintLog : public QObject {
public:
  QStringList painted;
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The cast is unchecked, so this filter may be installed on a QLineEdit only.
    if (event->type() == QEvent::Paint)
      painted << static_cast<QLineEdit *>(watched)->text();
    // False lets the event go on to the box, which still paints itself.
    return false;
  }
};
} // namespace

class ActionTest : public ListTest {
protected:
  void SetUp() override {
    // The base fixture comes first and is torn down last, so the three forms live entirely within
    // its set-up.
    ListTest::SetUp();
    Form6 = new TForm6;
    Form7 = new TForm7;
    Form8 = new TForm8;
    l().show();
  }
  void TearDown() override {
    // The casts give the list one element type; the three pointers have different classes.
    for (QWidget *w : {static_cast<QWidget *>(Form6), static_cast<QWidget *>(Form7),
                       static_cast<QWidget *>(Form8)})
      delete w;
    // The globals are cleared so that nothing later reaches a deleted form through them.
    Form6 = nullptr;
    Form7 = nullptr;
    Form8 = nullptr;
    ListTest::TearDown();
  }
};

TEST_F(ActionTest, TableActions) {
  struct Case {
    const char *name;
    ListAction action;
    // Frames double-clicked in order. Moving and swapping need two, and the last one must end up
    // in editframe.
    std::vector<int> clicks;
    int pictures; // chosen in the dialog
    int last;     // the last used frame afterwards
    std::function<void()> check;
  };
  const auto c = [](int n) { return "c" + std::to_string(n); };
  const Case cases[] = {
      {"delete at 5",
       deletion,
       {5},
       0,
       998,
       [&] {
         // Deleting 5 pulls 6 to 999 down by one, so 5 holds the old 6, 998 the old 999, and 999
         // becomes a blank record.
         EXPECT_EQ(captions(4, 6), (std::vector<std::string>{c(4), c(6), c(7)}));
         EXPECT_EQ(gfile[998].comment, c(999));
         EXPECT_EQ(gfile[999], gfileb{}) << "its interval too";
       }},
      {"delete at 999",
       deletion,
       {999},
       0,
       998,
       [&] {
         EXPECT_EQ(gfile[998].comment, c(998));
         EXPECT_EQ(gfile[999], gfileb{});
       }},
      {"insert 3 at 10",
       insertion,
       {10},
       3,
       999,
       [&] {
         // The three pictures take 10 to 12 and the old 10 goes to 13. The old 996 lands on 999,
         // so the old 997 to 999 drop off the end.
         EXPECT_EQ(gfile[10], (gfileb{"p0.bmp", "", "", "9"}));
         EXPECT_EQ(gfile[12].image, "p2.bmp");
         EXPECT_EQ(gfile[13].comment, c(10));
         EXPECT_EQ(gfile[999].comment, c(996));
       }},
      {"insert 4 at 995",
       insertion,
       {995},
       4,
       999,
       [&] {
         // The new pictures fill 995 to 998, leaving room for just one old frame, 995, at 999.
         EXPECT_EQ(gfile[998].image, "p3.bmp");
         EXPECT_EQ(gfile[999].comment, c(995));
       }},
      {"overwrite 5 at 997",
       overwrite,
       {997},
       5,
       999,
       [&] {
         EXPECT_EQ(gfile[996].comment, c(996));
         EXPECT_EQ(gfile[997].image, "p0.bmp");
         // Only 997, 998 and 999 are left for five pictures, so p0 to p2 are stored and p3 and p4
         // are dropped.
         EXPECT_EQ(gfile[999], (gfileb{"p2.bmp", "", "", "9"}));
       }},
      {"move 3 to 7",
       moving,
       {3, 7},
       0,
       999,
       [&] {
         // The frame is taken out first and 4 to 7 close up by one, so it lands on exactly the
         // number clicked, 7.
         EXPECT_EQ(captions(3, 8), (std::vector<std::string>{c(4), c(5), c(6), c(7), c(3), c(8)}));
       }},
      {"move 7 to 3",
       moving,
       {7, 3},
       0,
       999,
       [&] {
         // In the other direction 3 to 6 shift up by one to make room at 3.
         EXPECT_EQ(captions(2, 8),
                   (std::vector<std::string>{c(2), c(7), c(3), c(4), c(5), c(6), c(8)}));
       }},
      {"swap 2 and 900",
       swapping,
       {2, 900},
       0,
       999,
       [&] {
         // Whole records change places, interval included, and the frames between are not touched.
         EXPECT_EQ(gfile[2], (gfileb{"", c(900), "", "900"}));
         EXPECT_EQ(gfile[900], (gfileb{"", c(2), "", "2"}));
       }},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    numberedtable();
    dialogs.files.clear();
    // An answer is queued only for actions that open the dialog, and the clear above keeps one
    // case's answer from reaching the next.
    if (k.pictures) {
      QStringList chosen;
      for (int i = 0; i < k.pictures; ++i)
        chosen << QStringLiteral("p%1.bmp").arg(i);
      dialogs.files.push_back(chosen);
    }
    choose(k.action);
    for (int n : k.clicks) {
      // The frame must be on the page before the click, because n - topframe is used as the index
      // of its image.
      turnto(n);
      // What the page and the last-frame box show goes out of date.
      for (auto *caption : l().Captions)
        caption->setText("stale");
      l().Edit15->setText("stale");
      QTest::mouseDClick(l().Images[n - l().topframe], Qt::LeftButton);
    }
    k.check();
    EXPECT_EQ(editframe, k.clicks.back());
    for (int slot = 0; slot < 6; ++slot)
      EXPECT_EQ(l().Captions[slot]->text().toStdString(), gfile[l().topframe + slot].comment)
          << "refilled, slot " << slot;
    EXPECT_EQ(l().Edit15->text(), QString::number(k.last)) << "the last-frame box";
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ActionTest, MoveAndSwapStates) {
  numberedtable();
  // Paint events reach a window only once it is exposed; without the wait the paint log could miss
  // the status text.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&l()));
  PaintLog log;
  l().Edit13->installEventFilter(&log);
  choose(moving);
  EXPECT_EQ(l().Edit13->text(), u("どのコマを？"));
  dblclick(12);
  EXPECT_EQ(l().Edit13->text(), u("12からどこへ？"));
  EXPECT_EQ(editframe, 12);
  EXPECT_EQ(gfile[12].comment, "c12") << "a first pick changes nothing";

  // The chosen item clicked again is no choice: the first pick stays.
  choose(moving);
  EXPECT_EQ(l().Edit13->text(), u("12からどこへ？"));
  EXPECT_EQ(l().pickstate, Pick::to);

  // Another action forgets the first pick; choosing move again starts over.
  choose(clipboard);
  EXPECT_EQ(l().Edit13->text(), "");
  choose(moving);
  // Had the pick of 12 survived, the click on 4 would have moved 12 there, and frames 4 and 5
  // would read c12 and c4.
  dblclick(4);
  dblclick(5);
  EXPECT_EQ(captions(4, 5), (std::vector<std::string>{"c5", "c4"}));
  EXPECT_TRUE(log.painted.contains(u("作業中です"))) << "painted before the work";

  // The same frame twice: nothing moves and the page is not filled again.
  choose(swapping);
  dblclick(7);
  l().Captions[0]->setText("stale");
  // The second click goes straight to the image, so the stale caption can be replaced only by the
  // action itself.
  QTest::mouseDClick(l().Images[7 - l().topframe], Qt::LeftButton);
  EXPECT_EQ(l().Edit13->text(), u("どのコマを？"));
  EXPECT_EQ(l().noreload, -1);
  EXPECT_EQ(l().Captions[0]->text(), "stale");
}

TEST_F(ActionTest, OnlyALeftDoubleClickRunsAnAction) {
  numberedtable();
  choose(deletion);
  l().Edit15->setText("5");
  QTest::keyClick(l().Edit15, Qt::Key_Return);
  // A value other than 5, so that a refused click and an accepted one can be told apart by
  // editframe.
  editframe = 1;
  for (auto button : {Qt::RightButton, Qt::MiddleButton})
    QTest::mouseDClick(l().Images[5 - l().topframe], button);
  EXPECT_EQ(gfile[5].comment, "c5");
  EXPECT_EQ(editframe, 1);
  QTest::mouseDClick(l().Images[5 - l().topframe], Qt::LeftButton);
  // The deletion ran once: frame 6 moved down into 5.
  EXPECT_EQ(gfile[5].comment, "c6");
  EXPECT_EQ(editframe, 5);
}

TEST_F(ActionTest, BringingAWindowUpRestoresItWhenMinimised) {
  // Frame 2 needs a picture that loads, since actual size and extraction report an error for one
  // that does not.
  gfile[2] = {"a.bmp", "two", "", "3"};
  struct Case {
    const char *name;
    QWidget *window;
    std::function<void()> bringup;
  };
  // Each entry pairs a window with the action or button that must bring it up. The comma in a
  // lambda chooses the action first, then double-clicks frame 2.
  const Case cases[] = {
      {"このコマの作成画面へ", form.get(), [&] { choose(toeditor), dblclick(2); }},
      {"戻る", form.get(), [&] { l().Button3->click(); }},
      {"保存", Form7, [&] { l().Button4->click(); }},
      {"実寸表示", Form6, [&] { choose(actualsize), dblclick(2); }},
      {"抽出", Form8, [&] { choose(extraction), dblclick(2); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Going to the editor and returning both hide the list, so it is shown again for each case.
    l().show();
    c.window->show();
    c.window->setWindowState(Qt::WindowMinimized);
    // Guards the check below: if the platform ignored the minimising, the case would pass without
    // proving anything.
    ASSERT_TRUE(c.window->isMinimized());
    c.bringup();
    EXPECT_FALSE(c.window->isMinimized());
    EXPECT_TRUE(c.window->isVisible());
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ActionTest, RefusedPathsAreNamedAndNotCounted) {
  numberedtable();
  // Only ok.bmp is accepted. The two files of other kinds share one message, and the first path is
  // named in a message of its own.
  dialogs.files = {{u("/tmp/caf\u00e9.bmp"), u("notes.txt"), u("ok.bmp"), u("clip.mp4")}};
  choose(insertion);
  dblclick(10);
  EXPECT_EQ(gfile[10].image, "ok.bmp");
  EXPECT_EQ(gfile[11].comment, "c10") << "pushed back by one picture only";
  ASSERT_EQ(dialogs.errors.size(), 2);
  EXPECT_EQ(dialogs.errors[0], u("次のファイルはこのプログラムが読める画像の種類ではないため、"
                                 "登録しませんでした。\nnotes.txt\nclip.mp4"));
  EXPECT_TRUE(dialogs.errors[1].contains(u("/tmp/caf\u00e9.bmp")));
  // The record joins the dialog's kind and title to its filter with a bar.
  EXPECT_EQ(dialogs.asked.last(), u("files 一括登録|") + l().OpenPictureDialog2.filter);
}

// Both batch dialogs keep the designed entries as they are, offer the kinds
// read beyond them, and open on one listing every kind the program reads;
// each label lists every pattern its entry matches. Qt matches the patterns
// in any letter case.
TEST_F(ActionTest, BatchDialogsOpenOnEveryKindAfterTheDesignedOnes) {
  const QString designed =
      u("すべてのﾌｧｲﾙ (*.bmp;*.ico;*.emf;*.wmf;*.jpg)|*.bmp;*.ico;*.emf;*.wmf;*.jpg|"
        "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|ｱｲｺﾝ (*.ico)|*.ico|ｴﾝﾊﾝｽ ﾒﾀﾌｧｲﾙ (*.emf)|*.emf|"
        "ﾒﾀﾌｧｲﾙ (*.wmf)|*.wmf|jpeg(*.jpg)|*.jpg");
  const QString others = u("*.jpeg;*.png;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif");
  const QString every = u("*.bmp;*.ico;*.emf;*.wmf;*.jpg;") + others;
  const QString filter = designed + u("|その他の画像 (") + others + ")|" + others +
                         u("|読める画像すべて (") + every + ")|" + every;
  for (const FileDialog *d : {&Form1->OpenPictureDialog2, &l().OpenPictureDialog2}) {
    EXPECT_EQ(d->filter, filter);
    // Counted from zero: 0 to 5 are the designed entries, 6 the other pictures and 7 every
    // readable kind.
    EXPECT_EQ(d->filterindex, 7);
  }
  const QStringList parts = filter.split('|');
  // Labels and pattern lists alternate between the bars, so the loop steps by two and looks at a
  // label with the part after it.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString label = parts[i];
    // Takes what stands between the brackets: "jpeg(*.jpg)" gives "*.jpg".
    const QString listed = label.mid(label.indexOf('(') + 1).chopped(1);
    for (const QString &pattern : parts[i + 1].split(';'))
      EXPECT_TRUE(listed.split(';').contains(pattern))
          << label.toStdString() << " " << pattern.toStdString();
  }
  // Dropping the star turns "*.png" into the file name "x.png", which the loader's own name check
  // must accept.
  for (const QString &pattern : every.split(';'))
    EXPECT_TRUE(readablepicturename(("x" + pattern.mid(1)).toStdString())) << pattern.toStdString();
  const QStringList qt = qtfilters(filter);
  ASSERT_EQ(qt.size(), 8);
  // The designed label keeps its brackets, and a second pair with spaces between the patterns
  // follows for Qt. The copy is needed because replace changes the string in place.
  EXPECT_EQ(qt[6], u("その他の画像 (") + others + ") (" + QString(others).replace(';', ' ') + ")");
}

TEST_F(ActionTest, ClipboardGetsThePictureInItsOwnForm) {
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  // The temporary painter is gone at the end of the statement, so the drawing is finished before
  // the save. The square covers 8 to 23, leaving (0, 0) transparent and (16, 16) red.
  QPainter(&icon).fillRect(8, 8, 16, 16, Qt::red);
  ASSERT_TRUE(icon.save(pic("i.ico"), "ICO"));
  gfile[1].image = "a.bmp";
  gfile[2].image = dir.file("i.ico");
  gfile[3].image = "missing.bmp";
  choose(clipboard);
  dblclick(1);
  EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(0, 0), picturecolour);
  dblclick(2);
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.pixelColor(0, 0).alpha(), 0) << "an icon keeps its alpha";
  EXPECT_EQ(copied.pixelColor(16, 16), QColor(Qt::red));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  dblclick(3);
  EXPECT_EQ(dialogs.errors, QStringList{u("ﾌｧｲﾙ missing.bmp は開けません")});
  EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(16, 16), QColor(Qt::red))
      << "left as it was";
  // The clicked frame becomes the edit frame even though its picture could not be opened.
  EXPECT_EQ(editframe, 3);
}

TEST_F(ActionTest, ActualSizeAndExtractionAndTheirFailures) {
  gfile[2] = {"a.bmp", "two", "", "3"};
  gfile[3] = {"missing.bmp", "three", "", "3"};
  choose(actualsize);
  dblclick(2);
  EXPECT_TRUE(Form6->isVisible());
  EXPECT_EQ(Form6->windowTitle(), "a.bmp");
  dblclick(3);
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(Form6->windowTitle(), "a.bmp") << "up, with the previous picture";

  choose(extraction);
  dblclick(3);
  // The failed pick leaves one row, so index 2 below exists only if picking the same frame twice
  // lists it twice.
  EXPECT_EQ(Form8->ListBox1->count(), 1);
  EXPECT_FALSE(Form8->isVisible());
  dblclick(2);
  dblclick(2);
  EXPECT_EQ(Form8->ListBox1->item(2)->text(), u("2:a.bmp 『two』"));
  EXPECT_TRUE(Form8->isVisible());
}

TEST_F(ActionTest, ToTheEditor) {
  gfile[9].comment = "nine";
  choose(toeditor);
  dblclick(9);
  EXPECT_FALSE(l().isVisible());
  // The page from 7 shows frames 7 to 12, the clicked 9 among them.
  EXPECT_EQ(l().topframe, 7) << "kept for the next showing";
  EXPECT_EQ(form->Edit2->text(), "nine");
}

TEST_F(ActionTest, AppendAfterTheLastUsedFrame) {
  struct Case {
    int last; // a caption-only frame
    int chosen;
    bool asked;
    int firstwritten, lastwritten;
  };
  // After 997 only 998 and 999 are free, so three of five pictures are dropped. With 999 in use
  // the dialog is not opened, and the range 0 to -1 makes the check loop run zero times.
  const Case cases[] = {{0, 3, true, 1, 3},
                        {500, 2, true, 501, 502},
                        {997, 5, true, 998, 999},
                        {999, 2, false, 0, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.last);
    resettable(gfile, "3");
    // The table is reset with "3", so a "9" in a new frame must come from frame 0.
    gfile[0].interval = "9";
    if (c.last > 10)
      gfile[10].image = "a.bmp"; // pictures end before the caption
    if (c.last)
      gfile[c.last].comment = "caption";
    QStringList chosen;
    for (int i = 0; i < c.chosen; ++i)
      chosen << QStringLiteral("n%1.bmp").arg(i);
    dialogs.files = {chosen};
    // The record of opened dialogs would otherwise add up over the cases.
    dialogs.asked.clear();
    l().ScrollBar1->setValue(4);
    l().BitBtn1->click();
    EXPECT_EQ(dialogs.asked.size(), c.asked ? 1 : 0);
    for (int n = c.firstwritten; n <= c.lastwritten; ++n)
      EXPECT_EQ(gfile[n], (gfileb{"n" + std::to_string(n - c.firstwritten) + ".bmp", "", "", "9"}));
    EXPECT_EQ(l().topframe, 4) << "the page stays";
    // A full table keeps 999 as its last used frame.
    EXPECT_EQ(l().Edit15->text().toInt(), c.asked ? c.lastwritten : 999);
  }
}

TEST_F(ActionTest, ReturnAndSave) {
  gfile[57].comment = "fifty-seven";
  choose(clipboard); // an action that leaves the list open
  // The clipboard action needs a picture that loads; its double-click then makes 57 the edit
  // frame, which the return button opens in the editor.
  gfile[57].image = "a.bmp";
  dblclick(57);
  l().Button3->click();
  EXPECT_FALSE(l().isVisible());
  EXPECT_EQ(form->curframe, 57);
  EXPECT_EQ(form->Edit2->text(), "fifty-seven");

  l().show();
  l().Button4->click();
  EXPECT_TRUE(Form7->isVisible());
  EXPECT_TRUE(l().isVisible());
}
