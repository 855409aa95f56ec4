// Pictures on a scaled screen: run at QT_SCALE_FACTOR 1, 1.25 and 2 on one
// 2560×1600 screen (bigscreen.json). Whatever the scale, a picture pixel is
// one unit of the windows' layout, so a picture covers the same share of a
// window beside its controls; a picture shrunk to fit keeps the screen's
// pixels.
#include <QFrame>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "core/fit.h"
#include "core/show/reveal.h"
#include "core/show/transition.h"
#include "editorfixture.h"
#include "forms/forms.h"
#include "forms/sld3.h"
#include "forms/sld6.h"

namespace {
// Red left half, blue right half.
void halves(const std::string &path, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x)
      image.setPixelColor(x, y, Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

bool red(QColor c) {
  return c.red() > 200 && c.blue() < 60;
}
bool blue(QColor c) {
  return c.blue() > 200 && c.red() < 60;
}
} // namespace

class ScaledTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    ratio = qApp->devicePixelRatio();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size() * ratio, QSize(2560, 1600))
        << "run with bigscreen.json";
    halves(dir.file("small.bmp"), 300, 200);
    halves(dir.file("vga.bmp"), 640, 480);
    fitting = fitpictures;
  }
  void TearDown() override {
    fitpictures = fitting;
    EditorTest::TearDown();
  }
  // A point of the layout in the screen's pixels.
  QPoint device(int x, int y) const { return QPoint(qRound(x * ratio), qRound(y * ratio)); }
  qreal ratio = 1;
  bool fitting = false;
};

TEST_F(ScaledTest, TheEditorsPictureKeepsItsShareOfTheWindow) {
  fitpictures = true;
  start();
  gfile[1] = {"small.bmp", "", "", "1"};
  form->viewframe(1);
  form->show();
  // The 750×351 picture box: the picture covers 300×200 of it.
  const QImage shown = form->Image1->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(750, 351) * ratio);
  const QPoint inred = device(140, 100), inblue = device(290, 190), beyond = device(310, 100);
  EXPECT_TRUE(red(shown.pixelColor(inred)));
  EXPECT_TRUE(blue(shown.pixelColor(inblue)));
  EXPECT_FALSE(blue(shown.pixelColor(beyond)) || red(shown.pixelColor(beyond)));
  EXPECT_FALSE(blue(shown.pixelColor(device(150, 205))));

  // The whole picture at its own size: the box takes it.
  gfile[1].image = "vga.bmp";
  form->Button3->click(); // 全画
  form->viewframe(1);
  EXPECT_EQ(form->Image1->size(), QSize(640, 480));
}

TEST_F(ScaledTest, AShrunkPictureKeepsTheScreensPixels) {
  // Stripes one pixel wide, exactly the screen's pixels of the 750×351 box
  // at 200 %: they survive there; at lower scales the picture is shrunk.
  const int w = 1500, h = 702;
  QImage stripes(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
  ASSERT_TRUE(stripes.save(QString::fromStdString(dir.file("stripes.bmp")), "BMP"));
  fitpictures = true;
  start();
  gfile[1] = {"stripes.bmp", "", "", "1"};
  form->viewframe(1);
  form->show();
  const QImage shown = form->Image1->grab().toImage();
  if (ratio < 2)
    GTEST_SKIP() << "the picture has more pixels than the screen shows";
  for (int x = 400; x < 410; ++x)
    EXPECT_EQ(shown.pixelColor(x, 300).lightness() > 128, x % 2 == 1) << x;
}

TEST_F(ScaledTest, TheShowRevealsAPictureAtItsSizeBelowTheCaptionBar) {
  start();
  gfile[1] = {"vga.bmp", "one", "", "1"};
  showfrom = showto = 1;
  Form3 = new TForm3;
  Form3->show();
  Form3->Button1->click(); // Start
  for (int i = 0; i < 2000 && Form3->reveal().effect() != Reveal::none; ++i)
    Form3->Timer2Timer();
  const QImage &screen = Form3->screen();
  ASSERT_EQ(screen.size(), Form3->size() * ratio);
  // Placed in the layout's units, below the caption bar's topoffset.
  const Offsets o = revealoffsets(Form3->width(), Form3->height(), 640, 480, 32);
  EXPECT_GE(o.b, 32);
  EXPECT_TRUE(red(screen.pixelColor(device(o.a + 2, o.b + 1))));
  EXPECT_TRUE(blue(screen.pixelColor(device(o.a + 637, o.b + 477))));
  EXPECT_FALSE(blue(screen.pixelColor(device(o.a + 643, o.b + 240))));
  EXPECT_FALSE(red(screen.pixelColor(device(o.a + 2, o.b - 3))));
  EXPECT_GE(Form3->Panel1->geometry().bottom() + 1, 32) << "the bar reaches topoffset";
  Form3->clock.end();
  delete Form3;
  Form3 = nullptr;
}

TEST_F(ScaledTest, TheActualSizeWindowShowsThePictureAtItsSize) {
  TForm6 actual;
  actual.showpicture("vga.bmp");
  EXPECT_EQ(actual.Image1->size(), QSize(640, 480));
  const QImage shown = actual.Image1->grab().toImage();
  EXPECT_TRUE(blue(shown.pixelColor(device(630, 470))));
  EXPECT_TRUE(red(shown.pixelColor(device(10, 10))));
}

TEST_F(ScaledTest, AShowFitsALargePictureWithTheScreensPixels) {
  start();
  fitpictures = true;
  Form3 = new TForm3;
  Form3->show();
  // Exactly the screen's pixels of the area a picture is fitted to, in
  // stripes one pixel wide: they reach the screen one to one.
  const FitSize area = showarea(Form3->width(), Form3->height(), 32);
  const QSize pixels = QSize(area.width, area.height) * ratio;
  QImage stripes(pixels, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
  ASSERT_TRUE(stripes.save(QString::fromStdString(dir.file("stripes.bmp")), "BMP"));
  gfile[1] = {"stripes.bmp", "one", "", "1"};
  showfrom = showto = 1;
  Form3->Button1->click(); // Start
  for (int i = 0; i < 5000 && Form3->reveal().effect() != Reveal::none; ++i)
    Form3->Timer2Timer();
  const Offsets o = revealoffsets(Form3->width(), Form3->height(), area.width, area.height, 32);
  const QPoint corner = device(o.a, o.b);
  const QImage &screen = Form3->screen();
  for (int x = 100; x < 110; ++x)
    EXPECT_EQ(screen.pixelColor(corner + QPoint(x, 50)).lightness() > 128, x % 2 == 1) << x;
  Form3->clock.end();
  delete Form3;
  Form3 = nullptr;
}

// The crossfade on a scaled screen places the picture as the tiles do and
// ends on the picture alone, sharp with the screen's pixels.
TEST_F(ScaledTest, TheCrossfadeEndsOnThePictureAtItsPlace) {
  start();
  showtransition = Transition::crossfade;
  gfile[1] = {"vga.bmp", "one", "", "1"};
  showfrom = showto = 1;
  Form3 = new TForm3;
  Form3->show();
  Form3->Button1->click(); // Start
  Form3->effectat(250);
  const QImage &screen = Form3->screen();
  ASSERT_EQ(screen.size(), Form3->size() * ratio);
  const Offsets o = revealoffsets(Form3->width(), Form3->height(), 640, 480, 32);
  const QColor half = screen.pixelColor(device(o.a + 2, o.b + 1));
  EXPECT_FALSE(red(half)) << "half-way";
  EXPECT_GT(half.red(), 200);
  EXPECT_GT(half.green(), 100);
  Form3->effectat(500);
  EXPECT_FALSE(Form3->effectrunning());
  EXPECT_EQ(screen.pixelColor(device(o.a + 2, o.b + 1)), QColor(Qt::red));
  EXPECT_EQ(screen.pixelColor(device(o.a + 637, o.b + 477)), QColor(Qt::blue));
  EXPECT_EQ(screen.pixelColor(device(o.a + 643, o.b + 240)), QColor(Qt::white));
  EXPECT_EQ(screen.pixelColor(device(o.a + 2, o.b) - QPoint(0, 2)), QColor(Qt::white));
  showtransition = Transition::tiles;
  Form3->clock.end();
  delete Form3;
  Form3 = nullptr;
}
