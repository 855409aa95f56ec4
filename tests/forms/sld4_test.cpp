/*
 * Drives the one-step show window Form4 through its buttons, keys, mouse handlers and timers, and
 * checks position, panels and drawn pixels. The fixture fills the global frame table gfile and
 * creates the form; open() then queues an answer for the start-frame question and starts the show,
 * and reveal() runs the picture effect to its end. Later steps move f().manual, from which the
 * caption, path and arrows follow. The tests share globals such as manualfrom, fitpictures and
 * showtransition, so a test that changes one of the last two puts it back.
 */
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/show/transition.h"
#include "editorfixture.h"
#include "forms/forms.h"
#include "forms/sld4.h"

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}
} // namespace

class ManualTest : public EditorTest {
protected:
  // Frames 1 to 11 share one picture and differ by caption, c1 to c11, so Edit1 tells which frame
  // is shown. Frame 12 has no picture, which makes 12 the highest start frame.
  void SetUp() override {
    EditorTest::SetUp();
    start();
    for (int n = 1; n <= 11; ++n)
      gfile[n] = {"a.bmp", "c" + std::to_string(n), "", "1"};
    gfile[12] = {"", "twelve", "only.wav", "1"}; // a sound alone can be the last frame
    manualfrom = 1;
    Form4 = new TForm4;
    // As in the program: the one-shot start runs while the question is asked.
    dialogs.whileasking = [] { QTest::qWait(300); };
  }
  // The form goes before the base fixture tears down, and the global is cleared so that nothing is
  // left pointing at a deleted window.
  void TearDown() override {
    delete Form4;
    Form4 = nullptr;
    EditorTest::TearDown();
  }
  TForm4 &f() { return *Form4; }
  // A null answer leaves the queue empty, which stands for Cancel. Clearing first drops an answer
  // that an earlier open() did not use.
  void open(const char *answer) {
    dialogs.inputs.clear();
    if (answer)
      dialogs.inputs.push_back(u(answer));
    f().open();
  }
  // Steps the reveal by hand instead of waiting for Timer2. The limit of 1000 steps keeps a reveal
  // that does not finish from hanging the test.
  void reveal() {
    for (int i = 0; i < 1000 && f().reveal().effect() != Reveal::none; ++i)
      f().Timer2Timer();
  }
};

TEST_F(ManualTest, AsksForTheStartFrameWithinTheFramesInUse) {
  // Answers outside 1 to 12 are brought to the nearer end: 0 gives 1 and 50 gives 12. Cancel comes
  // right after the 50 on purpose: manualfrom is 12 by then, yet the show starts at 1, the value
  // the question offers each time.
  const std::tuple<const char *, int> cases[] = {{"0", 1}, {"50", 12}, {nullptr, 1}, {"7", 7}};
  for (auto [answer, frame] : cases) {
    open(answer);
    EXPECT_EQ(dialogs.asked.last(),
              u("input １コマショー開始コマの指定|12が最後。ｼｮｰ終了は画面ダブルクリック。|1"));
    EXPECT_EQ(f().manual.pos(), frame) << (answer ? answer : "cancel");
    EXPECT_EQ(manualfrom, frame);
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(f().Timer1->isActive()) << "the one-shot start ran";
    // The show must be ended here, because open() on a visible one does not ask and the next
    // answer would go unused.
    f().FormDblClick();
    EXPECT_FALSE(f().isVisible());
  }
}

TEST_F(ManualTest, OpeningAnOpenShowBringsItUpWithoutAsking) {
  open("3");
  EXPECT_TRUE(f().windowState() & Qt::WindowFullScreen) << "full screen for the window system";
  const auto asked = dialogs.asked.size();
  // A minimised window still counts as visible in Qt, so the show is still going when open() is
  // called again; the queued 5 is not read and the position stays 3.
  f().showMinimized();
  open("5");
  EXPECT_EQ(dialogs.asked.size(), asked) << "not asked again";
  EXPECT_EQ(f().manual.pos(), 3);
  EXPECT_TRUE(f().isVisible());
}

TEST_F(ManualTest, ANonNumberAnswerShowsTheWindowAsTheStartLeftIt) {
  open("abc");
  EXPECT_EQ(dialogs.errors, QStringList{u("'abc' は整数ではありません")});
  EXPECT_TRUE(f().isVisible());
  EXPECT_EQ(f().manual.pos(), 1);
  EXPECT_EQ(f().Edit1->text(), "c1");
}

TEST_F(ManualTest, ArrowsStepAndToggleTheFileNameAtBothEnds) {
  open("1");
  // At the first frame there is nothing to go back to, so the left button loses its arrow and
  // toggles the file name panel instead.
  EXPECT_EQ(f().Button2->text(), "");
  EXPECT_EQ(f().Button2->toolTip(), u("ファイル名表示トグル"));
  EXPECT_EQ(f().Button3->text(), u("→"));
  f().Button2->click();
  EXPECT_TRUE(f().Panel2->isVisible());
  EXPECT_EQ(f().Edit2->text(), "a.bmp");
  // The running reveal has to finish first; otherwise the check after the next click could not
  // tell a new reveal from the old one.
  reveal();
  f().Button2->click();
  EXPECT_FALSE(f().Panel2->isVisible());
  EXPECT_NE(f().reveal().effect(), Reveal::none) << "the picture is revealed again";

  // Eleven clicks lead from frame 1 to frame 12. The click after them finds no further frame and
  // opens the file name panel, leaving the position at 12.
  for (int n = 2; n <= 12; ++n)
    f().Button3->click();
  EXPECT_EQ(f().manual.pos(), 12);
  EXPECT_EQ(f().Button3->text(), "") << "a frame with only a sound is the last";
  EXPECT_EQ(f().Button2->text(), u("←"));
  EXPECT_EQ(f().Edit2->text(), "") << "no picture, no path";
  // Frame 12 has no picture to reveal, so the reveal timer rests and the screen is plain white.
  EXPECT_FALSE(f().Timer2->isActive());
  EXPECT_EQ(f().screen().pixelColor(400, 400), QColor(Qt::white));
  f().Button3->click();
  EXPECT_TRUE(f().Panel2->isVisible());
  EXPECT_EQ(f().manual.pos(), 12);

  // Enter on the focused arrow moves on, as Space does: back with "←", then
  // forward again with "→".
  f().Button2->click();
  ASSERT_EQ(f().manual.pos(), 11);
  // Qt gives keyboard focus to a widget only within the active window, so without this the
  // setFocus() calls below would not take effect.
  QApplication::setActiveWindow(&f());
  f().Button2->setFocus();
  QTest::keyClick(f().Button2, Qt::Key_Return);
  EXPECT_EQ(f().manual.pos(), 10);
  f().Button3->setFocus();
  ASSERT_TRUE(f().Button3->hasFocus());
  QTest::keyClick(f().Button3, Qt::Key_Return);
  EXPECT_EQ(f().manual.pos(), 11) << "the focused arrow, not the other";
  QTest::keyClick(f().Button3, Qt::Key_Space);
  EXPECT_EQ(f().manual.pos(), 12);
}

TEST_F(ManualTest, KeysStepAsTheArrowsDoAndEscEndsTheShow) {
  open("5");
  QApplication::setActiveWindow(&f());
  QWidget *const left = f().Button2, *const right = f().Button3, *const caption = f().Edit1,
                 *const none = nullptr;
  struct Case {
    QWidget *focus; // where the keyboard focus is
    Qt::Key key;
    int after;
  };
  // The rows share one running show, so each starts where the row before ended: 5, then 6, 7, 6,
  // 5, 6, 5, 6, 5, 5, 5, 6, 7. A row cannot be moved or removed without working out the later
  // positions again.
  const Case cases[] = {
      {right, Qt::Key_Right, 6},      {right, Qt::Key_PageDown, 7}, {right, Qt::Key_Left, 6},
      {right, Qt::Key_PageUp, 5},     {left, Qt::Key_Right, 6},     {left, Qt::Key_PageUp, 5},
      {right, Qt::Key_Space, 6},   // the focused arrow, once
      {left, Qt::Key_Space, 5},    // the focused arrow, whichever it is
      {caption, Qt::Key_Right, 5}, // a caption being edited keeps its arrows
      {caption, Qt::Key_Space, 5}, // and its spaces
      {caption, Qt::Key_PageDown, 6}, {none, Qt::Key_Space, 7}, // no control took it: forward
  };
  for (const auto &c : cases) {
    const int before = f().manual.pos();
    // A row without a focus widget sends the key to the window itself, as if no control had taken
    // it.
    QWidget *target = c.focus ? c.focus : &f();
    if (c.focus)
      target->setFocus();
    QTest::keyClick(target, c.key);
    EXPECT_EQ(f().manual.pos(), c.after) << "key " << c.key << " from " << before;
  }
  // The positions stay between 5 and 7, so no arrow turned into the toggle and the panel was not
  // opened by a step too many.
  EXPECT_FALSE(f().Panel2->isVisible()) << "no end was reached";

  f().Edit1->setFocus();
  QTest::keyClick(f().Edit1, Qt::Key_Escape);
  EXPECT_FALSE(f().isVisible()) << "Esc ends the show as a double-click does";
  EXPECT_FALSE(f().Timer1->isActive());
}

TEST_F(ManualTest, HidingTheCaptionLineAndDraggingTheBar) {
  open("3");
  // With the first reveal finished, a running effect after the left double-click shows that the
  // frame was drawn anew.
  reveal();
  // Only left double-clicks hide the caption line and end the show.
  for (auto button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseDClick(f().Edit1, button);
    QTest::mouseDClick(&f(), button, {}, QPoint(400, 400));
  }
  EXPECT_TRUE(f().Edit1->isVisible());
  EXPECT_TRUE(f().isVisible());
  QTest::mouseDClick(f().Edit1, Qt::LeftButton);
  EXPECT_FALSE(f().Edit1->isVisible());
  EXPECT_EQ(f().Panel1->width(), 64);
  EXPECT_NE(f().reveal().effect(), Reveal::none);

  reveal();
  const QPoint start = f().Panel1->pos();
  QTest::mousePress(f().Panel1, Qt::LeftButton, {}, QPoint(50, 10));
  // The bar moves by the distance from the pressed point: (70, 40) less (50, 10) is (20, 30). The
  // handler is called directly, so the result does not depend on how a simulated move is
  // delivered.
  f().Panel1MouseMove(QPoint(70, 40));
  EXPECT_EQ(f().Panel1->pos(), start + QPoint(20, 30));
  QTest::mouseRelease(f().Panel1, Qt::LeftButton, {}, QPoint(70, 40));
  EXPECT_FALSE(f().showdrag.dragging());
  EXPECT_NE(f().reveal().effect(), Reveal::none) << "released: the frame is shown again";

  // The hand is the bars' own, not their buttons'.
  EXPECT_EQ(f().Panel1->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(f().Panel2->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(f().Button2->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(f().Button3->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(f().Edit1->cursor().shape(), Qt::IBeamCursor);

  // Hiding the caption line lasts for one showing. The show is ended and opened again to see the
  // line return and the bar grow from 64 back to 1280.
  f().FormDblClick();
  open("3");
  EXPECT_TRUE(f().Edit1->isVisible()) << "the next showing brings the caption line back";
  EXPECT_EQ(f().Panel1->width(), 1280);
}

TEST_F(ManualTest, APictureThatCannotBeLoadedStopsTheFrameHalfWay) {
  // No such file exists, so loading frame 4 fails after the position has moved but before the path
  // is filled in. Edit2 therefore still holds a.bmp from frame 3, and the next step goes on to 5.
  gfile[4].image = "gone.jpg";
  open("3");
  f().Button3->click();
  EXPECT_EQ(dialogs.errors, QStringList{u("ﾌｧｲﾙ gone.jpg は開けません")});
  EXPECT_EQ(f().manual.pos(), 4) << "the position moved";
  EXPECT_EQ(f().Edit2->text(), "a.bmp") << "the rest of the frame was skipped";
  f().Button3->click();
  EXPECT_EQ(f().manual.pos(), 5);
}

// The manual show has no caption bar over the picture: a picture taller than
// the screen is fitted to the whole height.
TEST_F(ManualTest, LargePicturesAreFittedToTheWholeScreen) {
  // Twice the screen height of 800: fitted, both sides are halved, from 300×1600 to 150×800.
  // Unfitted, the picture keeps its size.
  QImage tall(300, 1600, QImage::Format_RGB32);
  tall.fill(Qt::red);
  ASSERT_TRUE(tall.save(QString::fromStdString(dir.file("tall.bmp")), "BMP"));
  gfile[1].image = "tall.bmp";
  for (const bool fit : {true, false}) {
    fitpictures = fit;
    open("1");
    QTest::qWait(300);
    EXPECT_EQ(f().reveal().picw(), fit ? 150 : 300);
    EXPECT_EQ(f().reveal().pich(), fit ? 800 : 1600);
    // The window must be hidden before the next round, or open() would merely bring up the running
    // show without the new setting.
    f().hide();
  }
  fitpictures = true;
}

// With an effect chosen each step changes the frame by it: the crossfade
// over a second, and Ken Burns moving for five seconds after the step, then
// holding still.
TEST_F(ManualTest, EachStepChangesTheFrameByTheChosenEffect) {
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(dir.file("red.bmp")), "BMP"));
  gfile[2].image = "red.bmp";
  const Offsets o = revealoffsets(800, 800, 8, 8, 0);
  // The offsets give the corner of the centred 8×8 picture, so adding 4 lands in its middle, away
  // from edges that an effect may blend or move.
  const QPoint p(o.a + 4, o.b + 4);
  for (const Transition t : {Transition::crossfade, Transition::kenburns}) {
    SCOPED_TRACE(transitionname(t));
    showtransition = t;
    open("1");
    QTest::qWait(300);
    // Takes the first frame's own change to its end, so that the step below starts from a settled
    // picture.
    f().effectat(1000);
    EXPECT_EQ(f().screen().pixelColor(p), picturecolour);
    f().Button3->click();
    f().effectat(0);
    EXPECT_EQ(f().screen().pixelColor(p), picturecolour) << "the step starts from the frame";
    f().effectat(500);
    const QColor half = f().screen().pixelColor(p);
    // Pure red has 255 red and 0 green. Halfway through the second both channels stand near 128,
    // as an even mix with the green first picture gives; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(half.red(), 128, 1);
    EXPECT_NEAR(half.green(), 128, 1);
    f().effectat(1000);
    EXPECT_EQ(f().screen().pixelColor(p), QColor(Qt::red));
    // At 1000 ms both effects have fully changed the picture, but Ken Burns still has movement
    // left until 5000 ms.
    EXPECT_EQ(f().effectrunning(), t == Transition::kenburns) << "moving on";
    f().effectat(5000);
    EXPECT_FALSE(f().effectrunning()) << "then holding";
    f().hide();
  }
  showtransition = Transition::tiles;
}
