#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>
#include <chrono>
#include <functional>
#include <thread>

#include "core/show/transition.h"
#include "editorfixture.h"
#include "forms/forms.h"
#include "forms/sld3.h"
#include "forms/sld5.h"
#include "platform/widgets/spinbutton.h"
#include "platform/widgets/spinedit.h"

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Pixels of a dark grey, as an arrow on a button is drawn.
int darkgreys(const QImage &image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += std::abs(c.red() - c.blue()) < 16 && std::abs(c.green() - c.blue()) < 16 &&
           c.lightness() < 160;
    }
  return n;
}
} // namespace

class ShowTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    start();
    for (int n = 1; n <= 12; ++n)
      gfile[n] = {"a.bmp", "c" + std::to_string(n), "", "1"};
    Form3 = new TForm3;
  }
  void TearDown() override {
    delete Form3;
    Form3 = nullptr;
    EditorTest::TearDown();
  }
  // Runs the reveal clock until the picture is revealed.
  void reveal() {
    for (int i = 0; i < 1000 && Form3->reveal().effect() != Reveal::none; ++i)
      Form3->Timer2Timer();
  }
  QColor at(int x, int y) { return Form3->screen().pixelColor(x, y); }
};

TEST_F(ShowTest, RangeDialogFindsTheLastFrameAndBoundsTheRange) {
  gfile[20].sound = "only.wav";
  gfile[30].comment = "only a caption";
  showfrom = 5;
  showto = 9;
  auto *dialog = new TForm5;
  EXPECT_EQ(lastframe, 20);
  EXPECT_EQ(dialog->Edit1->text(), "20");
  EXPECT_EQ(dialog->SpinEdit1->value(), 5) << "opens with the last range";
  EXPECT_EQ(dialog->SpinEdit2->value(), 9);
  EXPECT_FALSE(dialog->ComboBox1->isVisibleTo(dialog)) << "one screen: nothing to choose";
  EXPECT_FALSE(dialog->Label4->isVisibleTo(dialog));
  dialog->Button2->click();
  EXPECT_EQ((std::pair{showfrom, showto}), (std::pair{1, 20}));
  EXPECT_TRUE(Form3->isVisible());
  Form3->hide();

  gfile[20].sound.clear();
  const std::tuple<const char *, const char *, int, int> typed[] = {
      {"0", "500", 1, 12}, {"abc", "7", 1, 7}, {"8", "3", 8, 3}, {" 4", "12", 4, 12}};
  for (auto [first, last, from, to] : typed) {
    dialog = new TForm5;
    EXPECT_EQ(lastframe, 12);
    dialog->SpinEdit1->edit()->setText(first);
    dialog->SpinEdit2->edit()->setText(last);
    dialog->Button1->click();
    EXPECT_EQ((std::pair{showfrom, showto}), (std::pair{from, to})) << first << " " << last;
  }
  QTest::qWait(1); // the closed dialogs go
}

TEST_F(ShowTest, WaitingRunningAndHidden) {
  Form3->show();
  EXPECT_TRUE(Form3->windowState() & Qt::WindowFullScreen) << "full screen for the window system";
  EXPECT_EQ(Form3->Button1->text(), "Start");
  EXPECT_EQ(Form3->Edit1->text(), u("←Startボタンで開始します"));
  EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Text), QColor(Qt::blue))
      << "blue from the start";
  EXPECT_TRUE(Form3->Edit1->font().bold());
  EXPECT_TRUE(Form3->clock.idle());
  EXPECT_EQ(at(400, 400), QColor(Qt::white)) << "filled with bgcolor";

  QTest::mouseDClick(Form3->Edit1, Qt::LeftButton);
  EXPECT_TRUE(Form3->Panel1->isVisible()) << "before Start the bar stays";

  showfrom = 2;
  showto = 4;
  Form3->Button1->click();
  EXPECT_EQ(Form3->Button1->text(), "End");
  EXPECT_EQ(Form3->Edit1->text(), "c2");
  EXPECT_TRUE(Form3->Timer1->isActive());
  EXPECT_TRUE(Form3->Timer2->isActive());
  EXPECT_EQ(Form3->Edit1->toolTip(), u("ダブルクリックで隠す。終了は画面のダブルクリック"));
  EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(Form3->Edit1->width(), Form3->width());

  // The bar's bare strip beside the caption line is not the picture area.
  QTest::mouseDClick(Form3->Panel1, Qt::LeftButton, {}, QPoint(Form3->Panel1->width() - 5, 37));
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_FALSE(Form3->clock.idle());

  // Minimised and brought back, the running show goes on: no fresh "Start".
  // The offscreen platform sends nothing on a restore: the window system's
  // show event is delivered by hand.
  Form3->setWindowState(Qt::WindowMinimized);
  Form3->setWindowState(Qt::WindowFullScreen);
  QShowEvent restored;
  QSpontaneKeyEvent::setSpontaneous(&restored);
  static_cast<QObject *>(Form3)->event(&restored);
  EXPECT_EQ(Form3->Button1->text(), "End");
  EXPECT_FALSE(Form3->clock.idle());

  // Only left double-clicks hide the bar and end the show.
  for (auto button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseDClick(Form3->Edit1, button);
    QTest::mouseDClick(Form3, button, {}, QPoint(400, 400));
  }
  EXPECT_TRUE(Form3->Panel1->isVisible());
  EXPECT_TRUE(Form3->isVisible());

  QTest::mouseDClick(Form3->Edit1, Qt::LeftButton);
  EXPECT_FALSE(Form3->Panel1->isVisible());
  EXPECT_EQ(Form3->topoffset, 0);

  QTest::mouseDClick(Form3, Qt::LeftButton, {}, QPoint(400, 400));
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_FALSE(Form3->Timer1->isActive());

  Form3->show();
  EXPECT_TRUE(Form3->Panel1->isVisible()) << "the next showing brings the bar back";
  EXPECT_EQ(Form3->topoffset, 32);
}

TEST_F(ShowTest, EscEndsTheShowAsADoubleClickDoes) {
  for (bool started : {true, false}) {
    SCOPED_TRACE(started ? "running" : "waiting for Start");
    Form3->show();
    QApplication::setActiveWindow(Form3);
    if (started)
      Form3->Button1->click();
    Form3->Button1->setFocus();
    QTest::keyClick(Form3->Button1, Qt::Key_Escape);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_FALSE(Form3->Timer1->isActive());
    EXPECT_FALSE(Form3->clock.clockon());
  }
  // Other keys do not end it.
  Form3->show();
  QApplication::setActiveWindow(Form3);
  Form3->Button1->click();
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_F1})
    QTest::keyClick(Form3->Button1, key);
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_FALSE(Form3->clock.idle());
}

TEST_F(ShowTest, TheCaptionLineIsWhiteOnBlackForABlackBackground) {
  bgcolor = 0;
  Form3->show();
  Form3->Button1->click();
  EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Base), QColor(Qt::black));
  EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(at(400, 400), QColor(Qt::black));
}

TEST_F(ShowTest, RevealsThePictureUnscaledAtItsPlace) {
  // 8×8 green picture on the 800×800 offscreen screen: a = 386, b = 316 + 32.
  Form3->show();
  showfrom = showto = 1;
  Form3->Button1->click();
  reveal();
  EXPECT_EQ(at(386, 348), picturecolour);
  EXPECT_EQ(at(393, 355), picturecolour);
  EXPECT_EQ(at(394, 348), QColor(Qt::white));
  EXPECT_EQ(at(385, 348), QColor(Qt::white));
  EXPECT_TRUE(Form3->Timer2->isActive()) << "the reveal clock keeps ticking between pictures";

  // A picture that cannot be loaded shows mascot.bmp.
  gfile[2].image = "gone.jpg";
  Form3->drawframe(2);
  reveal();
  EXPECT_EQ(at(386, 348), mascotcolour);

  // A frame without a picture clears the screen and stops the reveal.
  Form3->clearframe();
  EXPECT_EQ(at(386, 348), QColor(Qt::white));
  EXPECT_FALSE(Form3->Timer2->isActive());
}

// Each frame starts on a clear screen: nothing of a larger picture before it
// shows around a smaller one or through its transparent part, even when its
// reveal was cut short; a new background colour covers the whole window.
TEST_F(ShowTest, EachFrameStartsOnAClearScreen) {
  QImage big(40, 40, QImage::Format_RGB32);
  big.fill(Qt::red);
  ASSERT_TRUE(big.save(QString::fromStdString(dir.file("big.bmp")), "BMP"));
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x)
      icon.setPixelColor(x, y, Qt::blue);
  ASSERT_TRUE(icon.save(QString::fromStdString(dir.file("half.ico")), "ICO"));
  gfile[1].image = "big.bmp";
  gfile[2].image = "half.ico";

  Form3->show();
  const int w = Form3->screen().width(), h = Form3->screen().height();
  const auto count = [&](const QColor &colour) {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        n += at(x, y) == colour;
    return n;
  };
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "revealed" : "cut short");
    Form3->drawframe(1);
    if (whole)
      reveal();
    else
      Form3->Timer2Timer();
    EXPECT_GT(count(Qt::red), 0);
    Form3->drawframe(2);
    EXPECT_EQ(count(Qt::white), w * h);
    reveal();
    const Offsets o = revealoffsets(w, h, 16, 16, 32);
    EXPECT_EQ(at(o.a + 2, o.b + 2), QColor(Qt::white)) << "seen through the icon";
    EXPECT_EQ(at(o.a + 12, o.b + 2), QColor(Qt::blue));
    EXPECT_EQ(count(Qt::red), 0);
    EXPECT_EQ(count(Qt::blue), 8 * 16);
  }

  Form3->hide();
  bgcolor = 0x00FFFF; // yellow, as Windows orders it
  Form3->show();
  EXPECT_EQ(count(QColor(Qt::yellow)), w * h);
}

namespace {
// A picture wider than the 800×800 offscreen screen: red left half, blue right.
void widebmp(const std::string &path, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x)
      image.setPixelColor(x, y, Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}
} // namespace

// A picture larger than the screen is shrunk to the area below the caption
// bar and placed and revealed as a picture of that size; with the switch off
// it is cut off at the screen as before. The range dialog holds the switch.
TEST_F(ShowTest, LargePicturesAreFittedUnlessSwitchedOff) {
  widebmp(dir.file("wide.bmp"), 1600, 400);
  gfile[1].image = "wide.bmp";
  auto *dialog = new TForm5;
  EXPECT_TRUE(dialog->CheckBox1->isChecked()) << "on by default";
  Form3->show();
  struct Case {
    bool fit;
    QSize size;
  } const cases[] = {{true, {800, 200}}, {false, {1600, 400}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fit ? "fitted" : "switched off");
    if (dialog->CheckBox1->isChecked() != c.fit)
      dialog->CheckBox1->click();
    EXPECT_EQ(fitpictures, c.fit);
    Form3->drawframe(1);
    EXPECT_EQ(Form3->reveal().picw(), c.size.width());
    EXPECT_EQ(Form3->reveal().pich(), c.size.height());
    reveal();
    const Offsets o = revealoffsets(800, 800, c.size.width(), c.size.height(), 32);
    EXPECT_EQ(o.a, 0);
    EXPECT_EQ(at(2, o.b + 2), QColor(Qt::red));
    EXPECT_EQ(at(797, o.b + 2), QColor(c.fit ? Qt::blue : Qt::red)) << "the whole width shows";
    EXPECT_EQ(at(400, o.b - 1), QColor(Qt::white));
    if (o.b + c.size.height() < 800) {
      EXPECT_EQ(at(400, o.b + c.size.height()), QColor(Qt::white));
    }
  }

  // A picture that fits is never enlarged, whatever the switch.
  widebmp(dir.file("small.bmp"), 100, 50);
  gfile[1].image = "small.bmp";
  dialog->CheckBox1->click();
  ASSERT_TRUE(fitpictures);
  Form3->drawframe(1);
  EXPECT_EQ(Form3->reveal().picw(), 100);
  EXPECT_EQ(Form3->reveal().pich(), 50);
  dialog->close();
  QTest::qWait(1);
}

TEST_F(ShowTest, RangeDialogSpinEditsStepWithTheArrowsAndKeys) {
  auto *dialog = new TForm5;
  dialog->show();
  SpinEdit *box = dialog->SpinEdit1;
  // The arrows look as they do on a form with the usual colours, not drawn
  // in the dialog's white text colour.
  QWidget plain;
  SpinEdit reference(1, 999, &plain);
  reference.setGeometry(box->geometry());
  plain.show();
  auto *arrows = box->findChild<SpinButton *>();
  auto *plainarrows = reference.findChild<SpinButton *>();
  ASSERT_TRUE(arrows && plainarrows);
  for (auto button : {&SpinButton::upbutton, &SpinButton::downbutton}) {
    const int drawn = darkgreys((arrows->*button)()->grab().toImage());
    EXPECT_GT(drawn, 5) << "an arrow shows";
    EXPECT_EQ(drawn, darkgreys((plainarrows->*button)()->grab().toImage()));
  }

  const std::tuple<const char *, int, const char *> steps[] = {
      {"5", Qt::Key_Up, "6"},   {"5", Qt::Key_Down, "4"}, {"999", Qt::Key_Up, "999"},
      {"1", Qt::Key_Down, "1"}, {"abc", Qt::Key_Up, "2"}, {"1200", Qt::Key_Down, "999"}};
  for (auto [text, key, after] : steps) {
    box->edit()->setText(text);
    QTest::keyClick(box->edit(), Qt::Key(key));
    EXPECT_EQ(box->edit()->text(), after) << text;
  }
  arrows->upbutton()->click();
  EXPECT_EQ(box->edit()->text(), "999") << "the arrows step the same value";

  // A fixed dialog: no minimise or maximise, and it cannot be resized.
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  delete dialog;
}

namespace {
// The show's effect for one test.
struct TransitionChoice {
  explicit TransitionChoice(Transition t) { showtransition = t; }
  ~TransitionChoice() { showtransition = Transition::tiles; }
};

// Left half one colour, right half another, top to bottom a gradient of the
// third: a window onto it that moves changes what every place shows.
void gradientbmp(const std::string &path, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixelColor(x, y, QColor(x * 255 / w, 128, y * 255 / h));
  ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}
} // namespace

// The range dialog chooses the effect; with the crossfade the first picture
// fades in from the background over half its one-second interval, the next
// dissolves over it with no clear between, and a frame without a picture
// fades to the background. The reveal clock stays off.
TEST_F(ShowTest, TheCrossfadeDissolvesOneFrameIntoTheNext) {
  TransitionChoice choice(Transition::tiles);
  auto *dialog = new TForm5;
  ASSERT_EQ(dialog->ComboBox2->count(), 3);
  EXPECT_EQ(dialog->ComboBox2->currentIndex(), 0) << "the tiles by default";
  EXPECT_EQ(dialog->ComboBox2->accessibleName(), u("切り替え効果"));
  dialog->ComboBox2->setCurrentIndex(1);
  emit dialog->ComboBox2->activated(1);
  EXPECT_EQ(showtransition, Transition::crossfade);
  dialog->close();
  QTest::qWait(1);

  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(dir.file("red.bmp")), "BMP"));
  gfile[2].image = "red.bmp";
  Form3->show();
  const QPoint p(386 + 4, 348 + 4); // the 8×8 pictures' middle
  const auto mix = [](QColor a, QColor b) {
    return QColor((a.red() + b.red() + 1) / 2, (a.green() + b.green() + 1) / 2,
                  (a.blue() + b.blue() + 1) / 2);
  };
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
  };
  struct Step {
    const char *what;
    std::function<void()> change;
    QColor before, after;
  } const steps[] = {
      {"fades in", [] { Form3->drawframe(1); }, Qt::white, picturecolour},
      {"dissolves", [] { Form3->drawframe(2); }, picturecolour, Qt::red},
      {"fades out", [] { Form3->clearframe(); }, Qt::red, Qt::white},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_FALSE(Form3->Timer2->isActive());
    Form3->effectat(0);
    EXPECT_EQ(at(p.x(), p.y()), s.before);
    Form3->effectat(250);
    EXPECT_TRUE(near(at(p.x(), p.y()), mix(s.before, s.after)))
        << at(p.x(), p.y()).name().toStdString();
    EXPECT_TRUE(Form3->effectrunning());
    Form3->effectat(500);
    EXPECT_EQ(at(p.x(), p.y()), s.after);
    EXPECT_FALSE(Form3->effectrunning());
    EXPECT_EQ(at(p.x() + 20, p.y()), QColor(Qt::white)) << "the background around";
  }
}

// Ken Burns: the picture moves within its place for the whole interval,
// never showing the background inside it, and holds at the end.
TEST_F(ShowTest, KenBurnsMovesThePictureWithinItsPlace) {
  TransitionChoice choice(Transition::kenburns);
  gradientbmp(dir.file("grad.bmp"), 200, 100);
  gfile[1] = {"grad.bmp", "", "", "3"};
  Form3->show();
  Form3->drawframe(1);
  const Offsets o = revealoffsets(800, 800, 200, 100, 32);
  const QRect place(o.a, o.b, 200, 100);
  const auto look = [&] { return Form3->screen().copy(place); };
  Form3->effectat(1000); // past the fade
  const QImage early = look();
  Form3->effectat(2000);
  const QImage later = look();
  EXPECT_NE(early, later) << "it moves";
  EXPECT_TRUE(Form3->effectrunning());
  Form3->effectat(3000);
  const QImage end = look();
  EXPECT_FALSE(Form3->effectrunning());
  for (const QImage *image : {&early, &later, &end})
    for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)})
      EXPECT_NE(image->pixelColor(corner), QColor(Qt::white)) << "the picture fills its place";
  EXPECT_EQ(at(place.left() - 1, place.top()), QColor(Qt::white));
  EXPECT_EQ(at(place.right() + 1, place.bottom()), QColor(Qt::white));
}

// The window's thread held up for seconds: the show moves on by one frame,
// not by every second it missed.
TEST_F(ShowTest, AStallMovesTheShowOnByOneFrame) {
  Form3->show();
  showfrom = 1;
  showto = 12;
  Form3->Button1->click();
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  QTest::qWait(200);
  EXPECT_EQ(Form3->clock.showpos, 3) << "frame 2 on the screen";
}

// Decoding the first picture takes nothing from the first frame's second.
TEST_F(ShowTest, TheFirstFrameHasItsWholeFirstSecond) {
  QImage big(6000, 4000, QImage::Format_RGB32);
  big.fill(Qt::red);
  ASSERT_TRUE(big.save(QString::fromStdString(dir.file("big.png")), "PNG"));
  gfile[1].image = "big.png";
  showfrom = 1;
  showto = 12;
  Form3->show();
  QElapsedTimer decoding;
  decoding.start();
  Form3->Button1->click();
  const qint64 took = decoding.elapsed();
  EXPECT_GE(Form3->Timer1->remainingTime(), 1000 - 20) << "the start took " << took << " ms";
  EXPECT_GE(took, 100) << "the picture decodes fast enough to hide what this shows";
}
