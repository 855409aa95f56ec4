#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "../../../core/tempdir.h"
#include "core/apperror.h"
#include "platform/picture/metafile/metafile.h"
#include "platform/picture/metafile/textcodec.h"
#include "platform/picture/pictureload.h"

namespace {

// Fonts need a GUI application; other platform tests do not make one.
class GuiEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "metafile_test";
      static char *argv[] = {name, nullptr};
      app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
  }
  void TearDown() override { app_.reset(); }

private:
  std::unique_ptr<QGuiApplication> app_;
};
[[maybe_unused]] const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

constexpr std::uint32_t red = 0x0000ff, green = 0x00ff00, blue = 0xff0000;
constexpr QRgb opaquered = 0xffff0000, opaquegreen = 0xff00ff00, opaqueblue = 0xff0000ff,
               transparent = 0;

// Words of a record's parameters: 32-bit values, or bytes packed into words.
using Words = std::vector<std::uint32_t>;

Words packed(const std::string &bytes) {
  Words w((bytes.size() + 3) / 4, 0);
  std::memcpy(w.data(), bytes.data(), bytes.size());
  return w;
}

Words operator+(Words a, const Words &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// EMR_EXTCREATEFONTINDIRECTW's parameters for object 1: Arial, 30 pixels
// high, regular weight.
Words arial30() {
  return Words{1, static_cast<std::uint32_t>(-30), 0, 0, 0, 400, 0} +
         packed(std::string("A\0r\0i\0a\0l\0", 10)) + Words(13, 0);
}

std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Record types used below.
enum : std::uint32_t {
  polygon = 3,
  setwindowext = 9,
  setwindoworg = 10,
  setviewportext = 11,
  setviewportorg = 12,
  setpixelv = 15,
  gdicomment = 70,
  createpen = 38,
  setmapmode = 17,
  setbkmode = 18,
  settextalign = 22,
  settextcolor = 24,
  movetoex = 27,
  excludecliprect = 29,
  intersectcliprect = 30,
  scaleviewportext = 31,
  scalewindowext = 32,
  savedc = 33,
  restoredc = 34,
  setworldtransform = 35,
  selectobject = 37,
  createbrush = 39,
  ellipse = 42,
  rectangle = 43,
  lineto = 54,
  beginpath = 59,
  endpath = 60,
  fillpath = 62,
  selectclippath = 67,
  stretchdibits = 81,
  exttextoutw = 84,
  polypolygon16 = 91,
};

// An EMF whose reference device has 96 pixels an inch and whose frame is one
// inch square: at its natural size of 96×96, one device unit is one pixel.
class Emf {
public:
  Emf &record(std::uint32_t type, const Words &args) {
    body_.push_back(type);
    body_.push_back(static_cast<std::uint32_t>(8 + 4 * args.size()));
    body_.insert(body_.end(), args.begin(), args.end());
    ++records_;
    return *this;
  }
  Emf &frame(std::int32_t right, std::int32_t bottom) {
    right_ = right, bottom_ = bottom;
    return *this;
  }
  // Object 1 made from a font's parameters (EXTCREATEFONTINDIRECTW) and
  // selected, text drawn on a transparent background.
  Emf &textfont(const Words &font) {
    return record(82, font).record(selectobject, {1}).record(setbkmode, {1});
  }
  // The reference device's size in pixels and millimetres.
  Emf &device(std::uint32_t width, std::uint32_t height, std::uint32_t mmwidth,
              std::uint32_t mmheight) {
    device_ = {width, height, mmwidth, mmheight};
    return *this;
  }
  Emf &bounds(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    bounds_ = {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
               static_cast<std::uint32_t>(right), static_cast<std::uint32_t>(bottom)};
    return *this;
  }
  std::string bytes() const {
    Words all = {1,
                 88,
                 bounds_[0],
                 bounds_[1],
                 bounds_[2],
                 bounds_[3],
                 0,
                 0,
                 static_cast<std::uint32_t>(right_),
                 static_cast<std::uint32_t>(bottom_),
                 0x464D4520,
                 0x10000,
                 0,
                 static_cast<std::uint32_t>(records_ + 2),
                 16,
                 0,
                 0,
                 0};
    all = all + device_ + body_ + Words{14, 20, 0, 16, 20};
    all[12] = static_cast<std::uint32_t>(all.size() * 4);
    return std::string(reinterpret_cast<const char *>(all.data()), all.size() * 4);
  }

private:
  Words body_;
  int records_ = 0;
  std::int32_t right_ = 2540, bottom_ = 2540;
  Words bounds_ = {0, 0, 95, 95};
  Words device_ = {960, 960, 254, 254};
};

Emf &solidbrush(Emf &emf, std::uint32_t colour) {
  return emf.record(createbrush, {1, 0, colour, 0})
      .record(selectobject, {1})
      .record(selectobject, {0x80000008}); // the null pen: fills only
}

QImage rendered(const std::string &bytes, bool enhanced = true) {
  const Metafile m = Metafile::frombytes(QByteArray::fromStdString(bytes), enhanced, "test");
  return m.render(m.naturalsize());
}

struct Probe {
  int x, y;
  QRgb colour;
};

void expectprobes(const QImage &image, const std::vector<Probe> &probes, const std::string &why) {
  for (const Probe &p : probes)
    EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << why << " at " << p.x << "," << p.y;
}

TEST(MetafileDrawing, MapModesPlaceARectangleWhereTheirUnitsSay) {
  // Each case fills a red rectangle in its own logical units that should
  // cover device pixels 10..40 on both axes (y up for the metric modes).
  struct Case {
    const char *why;
    Words setup;
    Words rect; // left, top, right, bottom
  };
  const std::uint32_t mmtext = 1, lometric = 2, himetric = 3, loenglish = 4, hienglish = 5,
                      twips = 6, isotropic = 7, anisotropic = 8;
  auto neg = [](int v) { return static_cast<std::uint32_t>(v); };
  const Case cases[] = {
      {"text", Words{setmapmode, 12, mmtext}, {10, 10, 40, 40}},
      {"lometric: 0.1 mm, y up",
       Words{setmapmode, 12, lometric},
       {neg(26), neg(-26), neg(106), neg(-106)}},
      {"himetric: 0.01 mm",
       Words{setmapmode, 12, himetric},
       {neg(265), neg(-265), neg(1058), neg(-1058)}},
      {"loenglish: 0.01 inch",
       Words{setmapmode, 12, loenglish},
       {neg(10), neg(-10), neg(42), neg(-42)}},
      {"hienglish: 0.001 inch",
       Words{setmapmode, 12, hienglish},
       {neg(104), neg(-104), neg(417), neg(-417)}},
      {"twips", Words{setmapmode, 12, twips}, {neg(150), neg(-150), neg(600), neg(-600)}},
      {"anisotropic: window 0..10 on viewport 0..100 (x), 0..50 (y)",
       Words{setmapmode, 12, anisotropic, setwindowext, 16, 10, 10, setviewportext, 16, 100, 50},
       {1, 2, 4, 8}},
      {"isotropic takes the smaller scale",
       Words{setmapmode, 12, isotropic, setwindowext, 16, 10, 10, setviewportext, 16, 100, 50},
       {2, 2, 8, 8}},
      {"scaled extents: viewport 200x25 halved across and doubled down, a zero denominator "
       "ignored",
       Words{setmapmode,
             12,
             anisotropic,
             setwindowext,
             16,
             10,
             10,
             setviewportext,
             16,
             200,
             25,
             scaleviewportext,
             24,
             1,
             2,
             2,
             1,
             scalewindowext,
             24,
             5,
             0,
             5,
             1},
       {1, 2, 4, 8}},
      {"origins: window 100,100 at viewport 5,5",
       Words{setwindoworg, 16, 100, 100, setviewportorg, 16, 5, 5},
       {105, 105, 135, 135}},
  };
  for (const Case &c : cases) {
    Emf emf;
    for (std::size_t i = 0; i < c.setup.size();) { // type, size, args...
      const std::uint32_t type = c.setup[i], size = c.setup[i + 1];
      emf.record(type, Words(c.setup.begin() + static_cast<long>(i) + 2,
                             c.setup.begin() + static_cast<long>(i + size / 4)));
      i += size / 4;
    }
    solidbrush(emf, red).record(rectangle, c.rect);
    const QImage image = rendered(emf.bytes());
    ASSERT_EQ(image.size(), QSize(96, 96)) << c.why;
    expectprobes(image,
                 {{12, 12, opaquered},
                  {37, 37, opaquered},
                  {8, 25, transparent},
                  {25, 43, transparent},
                  {60, 60, transparent}},
                 c.why);
  }
}

TEST(MetafileDrawing, WorldTransformAndSavedStates) {
  Emf emf;
  solidbrush(emf, red)
      .record(savedc, {})
      // Scaled by 2 and moved by 50,0: the square 0..10 covers 50..70.
      .record(setworldtransform, {bits(2), 0, 0, bits(2), bits(50), 0})
      .record(rectangle, {0, 0, 10, 10})
      .record(restoredc, {static_cast<std::uint32_t>(-1)})
      .record(rectangle, {0, 60, 20, 80}); // back to the identity
  expectprobes(rendered(emf.bytes()),
               {{60, 10, opaquered},
                {45, 10, transparent},
                {75, 10, transparent},
                {10, 70, opaquered},
                {30, 70, transparent}},
               "world transform");
}

TEST(MetafileDrawing, PolygonsFillByTheirFillModeAndLeaveTheBackgroundTransparent) {
  // Two nested squares in one poly-polygon: the alternate rule leaves a hole.
  Emf emf;
  solidbrush(emf, blue).record(polypolygon16, Words{0, 0, 95, 95, 2, 8, 4, 4} +
                                                  packed(std::string("\x0a\x00\x0a\x00"
                                                                     "\x5a\x00\x0a\x00"
                                                                     "\x5a\x00\x5a\x00"
                                                                     "\x0a\x00\x5a\x00"
                                                                     "\x1e\x00\x1e\x00"
                                                                     "\x46\x00\x1e\x00"
                                                                     "\x46\x00\x46\x00"
                                                                     "\x1e\x00\x46\x00",
                                                                     32)));
  expectprobes(rendered(emf.bytes()),
               {{15, 15, opaqueblue}, {50, 50, transparent}, {5, 5, transparent}},
               "alternate fill");
}

TEST(MetafileDrawing, ClippingRectanglesAndPaths) {
  Emf emf;
  solidbrush(emf, green)
      .record(intersectcliprect, {10, 10, 80, 80})
      .record(excludecliprect, {30, 30, 50, 50})
      .record(rectangle, {0, 0, 96, 96});
  expectprobes(rendered(emf.bytes()),
               {{5, 5, transparent},
                {15, 15, opaquegreen},
                {40, 40, transparent},
                {70, 70, opaquegreen},
                {85, 85, transparent}},
               "clip rectangles");

  // A triangle path, filled, then made the clipping region.
  Emf path;
  solidbrush(path, red)
      .record(beginpath, {})
      .record(movetoex, {0, 0})
      .record(lineto, {90, 0})
      .record(lineto, {0, 90})
      .record(endpath, {})
      .record(selectclippath, {5}) // RGN_COPY
      .record(rectangle, {0, 0, 96, 96});
  expectprobes(rendered(path.bytes()),
               {{10, 10, opaquered}, {70, 10, opaquered}, {70, 70, transparent}}, "clip path");

  Emf filled;
  solidbrush(filled, red)
      .record(beginpath, {})
      .record(movetoex, {0, 0})
      .record(lineto, {90, 0})
      .record(lineto, {0, 90})
      .record(endpath, {})
      .record(fillpath, {0, 0, 90, 90});
  expectprobes(rendered(filled.bytes()), {{10, 10, opaquered}, {70, 70, transparent}},
               "filled path");
}

TEST(MetafileDrawing, BitmapsStretchAndKeepTheirRowOrder) {
  // A 2×2 24-bit bottom-up bitmap: its first row is the bottom one.
  const std::string info =
      std::string("\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0", 16) + std::string(24, '\0');
  const std::string rows = std::string("\0\0\xff"
                                       "\0\xff\0"
                                       "\0\0",
                                       8) // red green | bottom
                           + std::string("\xff\0\0"
                                         "\xff\xff\xff"
                                         "\0\0",
                                         8);         // blue white | top
  const Words args = {0,  0,          95,  95,       // bounds
                      8,  8,          0,   0,  2, 2, // dest x,y; source x,y,w,h
                      80, 40,         120, 16,       // bitmap info and bits offsets and sizes
                      0,  0x00CC0020, 80,  80};      // usage, SRCCOPY, dest w,h
  Emf emf;
  emf.record(stretchdibits, args + packed(info) + packed(rows));
  expectprobes(rendered(emf.bytes()),
               {{20, 20, opaqueblue},
                {70, 20, 0xffffffff},
                {20, 70, opaquered},
                {70, 70, opaquegreen},
                {4, 4, transparent}},
               "stretched bitmap");
}

// The rectangle of pixels that are not transparent.
QRect inkof(const QImage &image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 128)
        ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(MetafileDrawing, TextStandsOnItsReferencePointByAlignment) {
  // "HH" in a 30-pixel font with transparent background, at 20,50.
  const Words font = arial30();
  auto textat = [&](std::uint32_t align) {
    Emf emf;
    emf.textfont(font)
        .record(settextcolor, {blue})
        .record(settextalign, {align})
        .record(exttextoutw, Words{0, 0, 95, 95, 1, 0, 0, 20, 50, 2, 76, 0, 0, 0, 0, 0, 0} +
                                 packed(std::string("H\0H\0", 4)));
    return inkof(rendered(emf.bytes()));
  };
  const QRect top = textat(0), baseline = textat(24), right = textat(2);
  ASSERT_FALSE(top.isEmpty());
  EXPECT_GE(top.top(), 50);
  EXPECT_LE(top.top(), 58);
  EXPECT_LE(baseline.bottom(), 50);
  EXPECT_GE(baseline.bottom(), 47);
  EXPECT_GE(top.left(), 20);
  EXPECT_LE(right.right(), 20);
  EXPECT_EQ(top.height(), baseline.height()); // cap height: 0.7 em or so of 30 px
  EXPECT_NEAR(top.height(), 21, 3);

  // With advances of 30 the two letters stand 30 apart.
  Emf spaced;
  spaced.textfont(font).record(exttextoutw,
                               Words{0, 0, 95, 95, 1, 0, 0, 10, 10, 2, 76, 0, 0, 0, 0, 0, 80} +
                                   packed(std::string("H\0H\0", 4)) + Words{30, 30});
  const QRect wide = inkof(rendered(spaced.bytes()));
  EXPECT_NEAR(wide.width(), 30 + top.width() / 2.0, 4);
}

TEST(MetafileText, CoreFontsKeepWindowsMetricsInTheirStandIns) {
  // "H" in Arial whose cell (ascent and descent) is 40 pixels: Arial's cap
  // height is 0.716 of its em and its cell 1.117 em, so the H stands 25.6
  // pixels high; top-aligned at 10, its top lies below the cell's top by
  // Windows' ascent less the cap height, 0.189 em: 6.8 pixels.
  const Words font =
      Words{1, 40, 0, 0, 0, 400, 0, 0} + packed(std::string("A\0r\0i\0a\0l\0", 10)) + Words(13, 0);
  Emf emf;
  emf.textfont(font)
      .record(settextalign, {0})
      .record(exttextoutw, Words{0, 0, 95, 95, 1, 0, 0, 20, 10, 1, 76, 0, 0, 0, 0, 0, 0} +
                               packed(std::string("H\0", 2)));
  const QRect ink = inkof(rendered(emf.bytes()));
  EXPECT_NEAR(ink.height(), 25.6, 2);
  EXPECT_NEAR(ink.top(), 10 + 6.8, 2);
}

TEST(MetafileDrawing, TextNarrowerThanItsFontKeepsToItsAdvances) {
  // "WWWW" in a 30-pixel font at advances of 16: a stand-in font whose W is
  // far wider must not run past the last advance.
  const Words font = arial30();
  Emf emf;
  emf.textfont(font).record(exttextoutw,
                            Words{0, 0, 95, 95, 1, 0, 0, 10, 10, 4, 76, 0, 0, 0, 0, 0, 84} +
                                packed(std::string("W\0W\0W\0W\0", 8)) + Words{16, 16, 16, 16});
  const QRect ink = inkof(rendered(emf.bytes()));
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 9);
  EXPECT_LE(ink.right(), 10 + 64 + 2);
  EXPECT_GE(ink.height(), 18); // narrowed, not shrunk
}

TEST(MetafileText, AFontsWidthIsTakenOnItsDevicesOwnPixels) {
  // Recorded on a screen of 1280×800 pixels on 320×240 mm: its pixels are
  // 0.25 mm wide and 0.30 mm high, so in the one-inch frame drawn at 96×96
  // a device pixel is 0.945 output pixels wide and 1.134 high. Arial of em
  // 30 device pixels and average width 13 is about Arial's own shape on the
  // device (0.441 em is 13.2), so on the square output its letters are
  // 0.945 / 1.134 × 13 / 13.2 = 0.82 as wide as the same font without a
  // width; its baseline stays where it was recorded, 50 × 1.134 = 56.7.
  auto hhhh = [](std::uint32_t width) {
    const Words font = Words{1, static_cast<std::uint32_t>(-30), width, 0, 0, 400, 0, 0} +
                       packed(std::string("A\0r\0i\0a\0l\0", 10)) + Words(13, 0);
    Emf emf;
    emf.device(1280, 800, 320, 240)
        .textfont(font)
        .record(settextalign, {24})
        .record(exttextoutw, Words{0, 0, 95, 95, 1, 0, 0, 5, 50, 4, 76, 0, 0, 0, 0, 0, 0} +
                                 packed(std::string("H\0H\0H\0H\0", 8)));
    return inkof(rendered(emf.bytes()));
  };
  const QRect widened = hhhh(13), plain = hhhh(0);
  ASSERT_FALSE(widened.isEmpty());
  ASSERT_FALSE(plain.isEmpty());
  EXPECT_NEAR(double(widened.width()) / plain.width(), 0.82, 0.05);
  EXPECT_EQ(widened.height(), plain.height());
  for (const QRect &ink : {widened, plain}) {
    EXPECT_LE(ink.bottom(), 57);
    EXPECT_GE(ink.bottom(), 55);
  }
}

TEST(MetafileDrawing, GradientTrianglesShadeBetweenTheirCorners) {
  // One triangle, red at 0,0, green at 95,0 and blue at 0,95 (colours in
  // 16 bits a channel): each corner keeps its colour, the far half is empty.
  Emf emf;
  emf.record(118, Words{0, 0, 95,     95, 3,  1, 2, // GRADIENTFILL, triangles
                        0, 0, 0xff00, 0,  95, 0, 0xff000000, 0, 0, 95, 0, 0xff00, 0, 1, 2});
  const QImage image = rendered(emf.bytes());
  auto near = [&](int x, int y, QRgb want) {
    const QRgb got = image.pixel(x, y);
    EXPECT_NEAR(qRed(got), qRed(want), 16) << x << "," << y;
    EXPECT_NEAR(qGreen(got), qGreen(want), 16) << x << "," << y;
    EXPECT_NEAR(qBlue(got), qBlue(want), 16) << x << "," << y;
  };
  near(1, 1, opaquered);
  near(92, 1, opaquegreen);
  near(1, 92, opaqueblue);
  near(30, 30, qRgb(255 * 1 / 3, 255 * 1 / 3, 255 * 1 / 3)); // the middle mixes all three
  EXPECT_EQ(image.pixel(80, 80), transparent);
}

TEST(MetafileText, EightBitTextIsCp932UnlessTheCharsetSaysOtherwise) {
  const std::string sjis = "\x93\xfa\x96\x7b"; // 日本
  const std::string cyrillic = "\xcf\xf0\xe8"; // При in windows-1251
  auto decode = [](const std::string &s, int charset) {
    return metafile::decodeansi(
        metafile::Bytes(reinterpret_cast<const unsigned char *>(s.data()), s.size()), charset);
  };
  EXPECT_EQ(decode(sjis, 0), QStringLiteral("日本"));
  EXPECT_EQ(decode(sjis, 128), QStringLiteral("日本"));
  EXPECT_EQ(decode(cyrillic, 204), QStringLiteral("При"));
  EXPECT_EQ(decode("\xb0", 2), QString(QChar(0xb0))); // a symbol font's byte as it is
}

TEST(MetafileDrawing, PenWidthsFollowThePictureScale) {
  // Window 960 on a viewport of 96: a logical unit is a tenth of a pixel.
  // A black outline at x = 10 px, of a pen 4 units wide (0.4 px) or 1
  // unit wide (a hairline, on pixel 10), drawn at 1× and 4× the natural
  // size.
  auto outline = [](std::uint32_t width, int scale) {
    Emf emf;
    emf.record(setmapmode, {8})
        .record(setwindowext, {960, 960})
        .record(setviewportext, {96, 96})
        .record(createpen, {1, 0, width, 0, 0})
        .record(selectobject, {1})
        .record(selectobject, {0x80000005}) // the null brush
        .record(rectangle, {100, 100, 800, 800});
    const Metafile m = Metafile::frombytes(QByteArray::fromStdString(emf.bytes()), true, "pen");
    const QImage image = m.render(m.naturalsize() * scale);
    int opaque = 0, darkest = 0;
    for (int x = 0; x < 20 * scale; ++x) {
      const int alpha = qAlpha(image.pixel(x, 40 * scale));
      opaque += alpha > 128;
      darkest = std::max(darkest, alpha);
    }
    return std::pair(opaque, darkest);
  };
  // A sub-pixel pen shows as a faint line, not a frame of solid black.
  EXPECT_GT(outline(4, 1).second, 30);
  EXPECT_LT(outline(4, 1).second, 170);
  EXPECT_GE(outline(4, 4).first, 1); // 1.6 px, enlarged with the picture
  EXPECT_LE(outline(4, 4).first, 2);
  // A hairline is a pixel of the picture at its natural size.
  EXPECT_EQ(outline(1, 1).first, 1);
  EXPECT_GE(outline(1, 4).first, 3);
  EXPECT_LE(outline(1, 4).first, 5);
}

TEST(MetafileDrawing, BoxedFiguresKeepInsideTheirBoxesPixels) {
  // A filled rectangle without an outline leaves out its right and bottom
  // pixels; a hairline outline, of a rectangle or an ellipse, lies on the
  // box's outermost pixels, at the natural size and enlarged.
  for (const std::uint32_t figure : {rectangle, ellipse}) {
    Emf emf;
    solidbrush(emf, red)
        .record(rectangle, {10, 10, 40, 40})
        .record(createpen, {2, 0, 1, 0, 0})
        .record(selectobject, {2})
        .record(selectobject, {0x80000005}) // the null brush
        .record(figure, {50, 50, 80, 80});
    const Metafile m = Metafile::frombytes(QByteArray::fromStdString(emf.bytes()), true, "box");
    const std::string why = figure == rectangle ? "rectangle" : "ellipse";
    for (const int scale : {1, 4}) {
      const QImage image = m.render(m.naturalsize() * scale);
      auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
      EXPECT_EQ(image.pixel(38 * scale, 25 * scale), opaquered) << why << " ×" << scale;
      EXPECT_EQ(alpha(40 * scale - 1, 25 * scale), 0) << why << " ×" << scale;
      EXPECT_EQ(alpha(25 * scale, 40 * scale - 1), 0) << why << " ×" << scale;
      EXPECT_GT(alpha(50 * scale, 65 * scale), 220) << why << " ×" << scale;
      EXPECT_LT(alpha(50 * scale - 1, 65 * scale), 30) << why << " ×" << scale;
      EXPECT_GT(alpha(80 * scale - 1, 65 * scale), 220) << why << " ×" << scale;
      EXPECT_LT(alpha(80 * scale, 65 * scale), 30) << why << " ×" << scale;
    }
  }
  // The advanced graphics mode, which a world transform needs, and a path
  // take the box whole: the rectangle keeps its last pixels.
  const Words identity = {bits(1), 0, 0, bits(1), 0, 0};
  struct Case {
    const char *why;
    std::vector<std::pair<std::uint32_t, Words>> records;
  };
  const Case cases[] = {
      {"advanced mode", {{setworldtransform, identity}, {rectangle, {10, 10, 40, 40}}}},
      {"path",
       {{beginpath, {}}, {rectangle, {10, 10, 40, 40}}, {endpath, {}}, {fillpath, {0, 0, 95, 95}}}},
  };
  for (const Case &c : cases) {
    Emf emf;
    solidbrush(emf, red);
    for (const auto &[type, args] : c.records)
      emf.record(type, args);
    expectprobes(rendered(emf.bytes()), {{39, 25, opaquered}, {25, 39, opaquered}}, c.why);
  }
}

TEST(MetafileDrawing, FilesWithEmfPlusRecordsAreLaidOutFromTheirBounds) {
  // Bounds start 10 device pixels into a frame starting at 0: a rectangle
  // at the bounds' corner lies at the picture's corner.
  for (const bool plus : {false, true}) {
    Emf emf;
    emf.bounds(10, 10, 105, 105);
    if (plus)
      emf.record(gdicomment, {8, 0x2B464D45, 0}); // an EMF+ header comes first
    solidbrush(emf, red).record(rectangle, {10, 10, 30, 30});
    const QImage image = rendered(emf.bytes());
    EXPECT_EQ(image.pixel(5, 5), plus ? opaquered : transparent) << plus;
    EXPECT_EQ(image.pixel(25, 25), plus ? transparent : opaquered) << plus;
  }
}

// An EMF+ record: its type and flags, then its data.
Words plusrecord(std::uint16_t type, std::uint16_t flags, const Words &data) {
  return Words{type | static_cast<std::uint32_t>(flags) << 16,
               static_cast<std::uint32_t>(12 + 4 * data.size()),
               static_cast<std::uint32_t>(4 * data.size())} +
         data;
}

// The comment that carries EMF+ records.
Words pluscomment(const Words &records) {
  return Words{static_cast<std::uint32_t>(4 + 4 * records.size()), 0x2B464D45} + records;
}

TEST(MetafileEmfPlus, DrawnWhereUnderstoodAndItsPlainRecordsWhereNot) {
  // After the EMF+ header, each case plays its EMF+ records, then a plain
  // red rectangle over the whole picture stands for them.
  const Words header = plusrecord(0x4001, 1, {0xDBC01002, 1, 96, 96});
  const Words greenfill = // FillRects with a colour: all 96×96 device pixels
      plusrecord(0x400A, 0x8000, {0xff00ff00, 1, bits(0), bits(0), bits(96), bits(96)});
  struct Case {
    const char *why;
    Words records;
    QRgb at20, at70;
  };
  const Case cases[] = {
      {"understood: the plain records stand aside", header + greenfill, opaquegreen, opaquegreen},
      {"world transform halves it",
       header + plusrecord(0x402A, 0, {bits(0.5f), 0, 0, bits(0.5f), 0, 0}) + greenfill,
       opaquegreen, transparent},
      {"page in inches at 96 dpi: a tenth of an inch is 9.6 pixels",
       header + plusrecord(0x4030, 4, {bits(0.1f)}) +
           plusrecord(0x400A, 0x8000, {0xff00ff00, 1, bits(0), bits(0), bits(5), bits(5)}),
       opaquegreen, transparent},
      {"a texture brush is not drawn here: the plain records are",
       header + plusrecord(0x4008, 0x0100, {0xDBC01002, 2, 0, 0}) +
           plusrecord(0x400A, 0, {0, 1, bits(0), bits(0), bits(96), bits(96)}),
       opaquered, opaquered},
      {"handed over to GDI", header + greenfill + plusrecord(0x4004, 0, {}), opaquered, opaquered},
      {"glyph indices of a font not here: the plain records",
       header + // font 0: "MS Gothic", 20 pixels; two glyphs in green at 10,50 and 30,50
           plusrecord(0x4008, 0x0600,
                      Words{0xDBC01002, bits(20), 2, 0, 0, 9} +
                          packed(std::string("M\0S\0 \0G\0o\0t\0h\0i\0c\0", 18))) +
           plusrecord(0x4036, 0x8000,
                      {0xff00ff00, 0, 0, 2, 0x00250024, bits(10), bits(50), bits(30), bits(50)}),
       opaquered, opaquered},
      {"no EMF+ header: plain records only", greenfill, opaquered, opaquered},
  };
  for (const Case &c : cases) {
    Emf emf;
    emf.record(gdicomment, pluscomment(c.records));
    solidbrush(emf, red).record(rectangle, {0, 0, 96, 96});
    expectprobes(rendered(emf.bytes()), {{20, 20, c.at20}, {70, 70, c.at70}}, c.why);
  }
}

TEST(MetafileEmfPlus, TextStretchedBeyondAnyGlyphSizeIsLeftOut) {
  // A world transform shearing text ten thousand times longer than its size
  // would make glyph images the rasteriser cannot hold: the string is left
  // out and the records after it still draw.
  const Words header = plusrecord(0x4001, 1, {0xDBC01002, 1, 96, 96});
  const Words font = // font 0: Arial, 16 pixels
      plusrecord(0x4008, 0x0600,
                 Words{0xDBC01002, bits(16), 2, 0, 0, 5} +
                     packed(std::string("A\0r\0i\0a\0l\0\0\0", 12)));
  const Words sheared = plusrecord(0x402A, 0, {bits(1), bits(20000), 0, bits(1), 0, 0});
  const Words text = plusrecord( // "AB" in green at 0,0, no layout box
      0x401C, 0x8000,
      Words{0xff00ff00, 0xffffffff, 2, bits(0), bits(0), bits(0), bits(0)} +
          packed(std::string("A\0B\0", 4)));
  const Words identity = plusrecord(0x402B, 0, {});
  const Words bluefill =
      plusrecord(0x400A, 0x8000, {0xff0000ff, 1, bits(0), bits(0), bits(96), bits(96)});
  Emf emf;
  emf.record(gdicomment, pluscomment(header + font + sheared + text + identity + bluefill));
  expectprobes(rendered(emf.bytes()), {{20, 20, opaqueblue}, {70, 70, opaqueblue}}, "sheared text");
}

// A fuzzer's second find: text squeezed four thousand times thinner than it
// is long crashed the font rasteriser; it is left out, the file drawn.
TEST(MetafileEmfPlus, TextSqueezedToASliverIsLeftOut) {
  const QImage drawn =
      loadpicture(QUILLANE_SOURCE_DIR "/tests/fuzz/corpus/metafile/plus-squeezed-text.emf");
  EXPECT_FALSE(drawn.isNull());
}

TEST(MetafileEmfPlus, PathsPensAndDamagedRecords) {
  const Words header = plusrecord(0x4001, 1, {0xDBC01002, 1, 96, 96});
  // Path object 1: a closed triangle (0,0) (90,0) (0,90); filled blue.
  const Words path =
      plusrecord(0x4008, 0x0301,
                 Words{0xDBC01002, 3, 0, bits(0), bits(0), bits(90), bits(0), bits(0), bits(90)} +
                     packed(std::string("\x00\x01\x81\x00", 4)));
  const Words fill = plusrecord(0x4014, 0x8001, {0xff0000ff});
  // Pen object 2: 10 world units wide, green; strokes the same path.
  const Words pen =
      plusrecord(0x4008, 0x0202, {0xDBC01002, 0, 0, 0, bits(10), 0xDBC01002, 0, 0xff00ff00});
  const Words stroke = plusrecord(0x4015, 0x0001, {2});
  Emf emf;
  emf.record(gdicomment, pluscomment(header + path + fill + pen + stroke));
  // A record whose size runs past its comment ends the comment's records.
  emf.record(gdicomment, pluscomment(Words{0x400A | 0x8000u << 16, 4000, 24}));
  expectprobes(
      rendered(emf.bytes()),
      {{20, 20, opaqueblue}, {45, 2, opaquegreen}, {2, 45, opaquegreen}, {80, 80, transparent}},
      "path filled and stroked");
}

TEST(MetafileText, GlyphIndicesAreDrawnFromTheStandInFont) {
  // Two glyph indices, one past any font's glyphs, at 20,50 with advances
  // of 20: drawn as the font's glyphs, or its missing-glyph box.
  const Words font = arial30();
  Emf emf;
  emf.textfont(font)
      .record(settextalign, {24})
      .record(exttextoutw, Words{0, 0, 95, 95, 1, 0, 0, 20, 50, 2, 76, 0x10, 0, 0, 0, 0, 80} +
                               packed(std::string("\x24\0\x60\xea", 4)) + Words{20, 20});
  const QRect ink = inkof(rendered(emf.bytes()));
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 19);
  EXPECT_LE(ink.right(), 62);
  EXPECT_GE(ink.top(), 50 - 30); // on the baseline, within the font's height
  EXPECT_LE(ink.bottom(), 50 + 10);
  EXPECT_GE(ink.height(), 10);
}

TEST(MetafileText, SymbolFontsMapTheirCodesToSymbols) {
  struct Case {
    const char *face;
    QString codes, text;
  };
  const Case cases[] = {
      {"Symbol", QStringLiteral("a=b"), QStringLiteral("α=β")},
      {"symbol", QString(QChar(0xF0B3)), QStringLiteral("≥")}, // as Unicode text names it
      {"Wingdings", QStringLiteral("\u00fc"), QStringLiteral("✔")},
      {"Wingdings", QStringLiteral("!J"), QStringLiteral("🖉☺")}, // beyond 16 bits
      {"Wingdings", QString(QChar(0x7F)), QString(QChar(0xF07F))},    // none: the font's own code
      {"Wingdings 2", QStringLiteral("P "), QStringLiteral("✓ ")},
      {"Wingdings 3", QStringLiteral("pu"), QStringLiteral("▲▶")},
      {"Webdings", QString(QChar(0xF061)), QStringLiteral("✔")},
      {"Marlett", QStringLiteral("a"), QString(QChar(0xF061))},
      {"Arial", QStringLiteral("a"), QStringLiteral("a")},
  };
  for (const Case &c : cases)
    EXPECT_EQ(metafile::symboltext(c.face, c.codes), c.text) << c.face;
}

TEST(MetafileText, GlyphIndicesOfCoreFontsAreTheirCharacters) {
  using G = std::vector<std::uint32_t>;
  EXPECT_EQ(metafile::glyphtext("Arial", G{43, 72, 79, 79, 82, 3}), QStringLiteral("Hello "));
  EXPECT_EQ(metafile::glyphtext("courier new", G{98, 137, 257}), QStringLiteral("Äßđ"));
  EXPECT_TRUE(metafile::glyphtext("Arial", G{43, 300}).isNull()); // past the standard set
  EXPECT_TRUE(metafile::glyphtext("MS Gothic", G{43}).isNull());  // a font of its own order
}

TEST(MetafileText, SymbolFontTextDrawsTheSymbolNotABox) {
  // Wingdings "n" is a black square: drawn from a font that has it, its
  // middle is ink, where a missing-glyph box would be hollow.
  const Words font = Words{1, static_cast<std::uint32_t>(-40), 0, 0, 0, 400, 0, 0} +
                     packed(std::string("W\0i\0n\0g\0d\0i\0n\0g\0s\0", 18)) + Words(12, 0);
  Emf emf;
  emf.textfont(font)
      .record(settextalign, {24})
      .record(exttextoutw, Words{0, 0, 95, 95, 1, 0, 0, 20, 60, 1, 76, 0, 0, 0, 0, 0, 0} +
                               packed(std::string("n\0", 2)));
  const QImage image = rendered(emf.bytes());
  const QRect ink = inkof(image);
  ASSERT_GE(ink.width(), 8);
  EXPECT_NEAR(ink.width(), ink.height(), 3);
  EXPECT_GT(qAlpha(image.pixel(ink.center())), 200);
}

// A WMF with a placeable header whose box is 0..1440 at 1440 a inch: one
// inch, 96 pixels, with the window set by the file as well.
std::string wmf(const std::vector<std::vector<std::uint16_t>> &records, bool placeable = true) {
  std::vector<std::uint16_t> w;
  if (placeable)
    w = {0xCDD7, 0x9AC6, 0, 0, 0, 1440, 1440, 1440, 0, 0, 0};
  w.insert(w.end(), {1, 9, 0x300, 0, 0, 4, 0, 0, 0});
  for (const auto &r : records) {
    const auto size = static_cast<std::uint32_t>(r.size() + 2);
    w.push_back(static_cast<std::uint16_t>(size & 0xffff));
    w.push_back(static_cast<std::uint16_t>(size >> 16));
    w.insert(w.end(), r.begin(), r.end());
  }
  w.insert(w.end(), {3, 0, 0});
  return std::string(reinterpret_cast<const char *>(w.data()), w.size() * 2);
}

TEST(MetafileWmf, WindowMapsOntoThePictureAndObjectsTakeFreeSlots) {
  const std::vector<std::vector<std::uint16_t>> records = {
      {0x020C, 100, 100},           // window extent 100×100 (y, x)
      {0x02FC, 0, 0x00ff, 0, 0},    // red brush: slot 0
      {0x02FC, 0, 0xff00, 0x00, 0}, // green brush: slot 1
      {0x02FA, 5, 0, 0, 0, 0},      // null pen: slot 2
      {0x012D, 2},
      {0x012D, 0},
      {0x041B, 50, 50, 0, 0},  // rectangle 0,0..50,50 (bottom, right, top, left)
      {0x01F0, 0},             // delete red: slot 0 is free again
      {0x02FC, 0, 0, 0xff, 0}, // blue brush takes slot 0
      {0x012D, 0},
      {0x041B, 100, 100, 50, 50},
  };
  const QImage image = rendered(wmf(records), false);
  ASSERT_EQ(image.size(), QSize(96, 96));
  expectprobes(image, {{20, 20, opaquered}, {70, 70, opaqueblue}, {70, 20, transparent}},
               "placeable wmf");

  // Without the placeable header the window extent is the size in pixels.
  const Metafile plain =
      Metafile::frombytes(QByteArray::fromStdString(wmf(records, false)), false, "plain");
  EXPECT_EQ(plain.naturalsize(), QSize(100, 100));
}

TEST(MetafileWmf, RegionsInEitherWritersLayout) {
  // A region of one scan, 10..40 both ways, filled red: as the format
  // describes it (a four-byte object count), and as libUEMF writes it (two
  // bytes), whose bounds alone would be out of order read the first way.
  const std::vector<std::uint16_t> scan = {1, 2, 10, 10, 40, 40, 2, 10, 40, 10, 40, 2};
  for (const bool early : {false, true}) {
    std::vector<std::uint16_t> region = {0x06FF, 0, 6, 0};
    if (!early)
      region.push_back(0);
    region.push_back(40); // its size
    region.insert(region.end(), scan.begin(), scan.end());
    const std::vector<std::vector<std::uint16_t>> records = {
        {0x020C, 100, 100},        // window 100×100
        {0x02FC, 0, 0x00ff, 0, 0}, // red brush: slot 0
        region,                    // slot 1
        {0x0228, 1, 0},            // fill region 1 with brush 0
    };
    expectprobes(
        rendered(wmf(records), false),
        {{24, 24, opaquered}, {5, 24, transparent}, {24, 5, transparent}, {24, 60, transparent}},
        early ? "libUEMF's layout" : "the format's layout");
  }
}

TEST(MetafileHeader, NaturalSizeAndRefusals) {
  struct Case {
    const char *why;
    std::string bytes;
    bool enhanced;
    QSize size;             // when accepted
    const char *error = ""; // the message format when refused
  };
  const std::string damaged = "画像ファイル %s を読み込めません（壊れているか形式が違います）";
  const std::string toolarge = "画像 %s は大きすぎて表示できません";
  std::string badsignature = Emf().bytes();
  badsignature[40] = 'X';
  const Case cases[] = {
      {"frame of 2 × 1 inches", Emf().frame(5080, 2540).bytes(), true, QSize(192, 96)},
      {"empty frame: the bounds", Emf().frame(0, 0).bytes(), true, QSize(96, 96)},
      {"frame of 20 metres", Emf().frame(2'000'000, 2540).bytes(), true, {}, toolarge.c_str()},
      {"not an EMF", badsignature, true, {}, damaged.c_str()},
      {"truncated header", Emf().bytes().substr(0, 60), true, {}, damaged.c_str()},
      {"an EMF read as WMF", Emf().bytes(), false, {}, damaged.c_str()},
      {"WMF without a window extent", wmf({}, false), false, {}, damaged.c_str()},
  };
  for (const Case &c : cases) {
    try {
      const Metafile m = Metafile::frombytes(QByteArray::fromStdString(c.bytes), c.enhanced, "x");
      EXPECT_EQ(m.naturalsize(), c.size) << c.why;
      EXPECT_STREQ("", c.error) << c.why;
    } catch (const AppError &e) {
      EXPECT_EQ(e.format(), c.error) << c.why;
    }
  }
}

TEST(MetafileHeader, TooLargeToDrawAtNaturalSizeIsRefusedByTheLoader) {
  // 12 000 × 12 000 pixels: a valid picture, but past the picture limits.
  const TempDir dir;
  writebytes(dir.file("big.emf"), Emf().frame(317'500, 317'500).bytes());
  try {
    loadpicture(dir.file("big.emf"));
    ADD_FAILURE() << "no error";
  } catch (const AppError &e) {
    EXPECT_EQ(e.format(), "画像 %s は大きすぎて表示できません");
  }
  const Metafile m = Metafile::open(dir.file("big.emf")); // still drawable smaller
  EXPECT_EQ(m.render(QSize(50, 50)).size(), QSize(50, 50));
}

TEST(MetafileRobustness, DamagedRecordsAreSkippedOrEndThePicture) {
  const Words hugecount = {0, 0, 95, 95, 0xffffffff, 1, 2};
  struct Case {
    const char *why;
    std::uint32_t type;
    Words args;
  };
  const Case cases[] = {
      {"polygon counting more points than it holds", polygon, hugecount},
      {"poly-polygon whose counts pass the total", polypolygon16, {0, 0, 95, 95, 2, 4, 3, 3}},
      {"text whose string lies past the record",
       exttextoutw,
       {0, 0, 95, 95, 1, 0, 0, 0, 0, 0x7fffffff, 0xfffffff0, 0, 0, 0, 0, 0, 0}},
      {"bitmap offsets past the record",
       stretchdibits,
       {0, 0, 95, 95, 0, 0, 0, 0, 1, 1, 0xfffffff0, 40, 0xffffffff, 4, 0, 0, 1, 1}},
      {"object index out of any table", selectobject, {0x7ffffffe}},
      {"restoring more states than saved", restoredc, {static_cast<std::uint32_t>(-1000)}},
      {"a non-finite world transform", setworldtransform, {0x7f800000, 0, 0, 0x7fc00000, 0, 0}},
  };
  for (const Case &c : cases) {
    Emf emf;
    solidbrush(emf, red).record(c.type, c.args).record(rectangle, {10, 10, 40, 40});
    EXPECT_EQ(rendered(emf.bytes()).pixel(20, 20), opaquered) << c.why;
  }

  // A record claiming more bytes than the file has ends the picture.
  Emf cut;
  solidbrush(cut, red).record(rectangle, {10, 10, 40, 40}).record(rectangle, {50, 50, 90, 90});
  std::string bytes = cut.bytes();
  bytes.resize(bytes.size() - 20 - 8); // the EOF and part of the last rectangle go
  const QImage image = rendered(bytes);
  EXPECT_EQ(image.pixel(20, 20), opaquered);
  EXPECT_EQ(image.pixel(70, 70), transparent);
}

TEST(MetafileRobustness, DamagedCorpusFilesAreRefusedOrDrawn) {
  // The shared corpus lies beside the source tree, or where
  // $QUILLANE_METAFILES says.
  const QByteArray named = qgetenv("QUILLANE_METAFILES");
  const std::filesystem::path corpus =
      (named.isEmpty() ? std::filesystem::path(__FILE__).parent_path() / "../../../shared/metafiles"
                       : std::filesystem::path(named.toStdString())) /
      "emf-corrupted";
  if (!std::filesystem::is_directory(corpus))
    GTEST_SKIP() << "no metafile corpus at " << corpus;
  int files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() != ".emf")
      continue;
    ++files;
    try {
      const QImage image = loadpicture(entry.path().string());
      EXPECT_FALSE(image.isNull()) << entry.path();
    } catch (const AppError &) { // refused: fine
    }
  }
  EXPECT_GT(files, 0);
}

TEST(MetafileClipboard, BitmapAndOriginalBytes) {
  const TempDir dir;
  Emf emf;
  solidbrush(emf, red).record(rectangle, {0, 0, 96, 96});
  writebytes(dir.file("a.emf"), emf.bytes());
  writebytes(dir.file("b.WMF"), wmf({{0x020C, 10, 10}}));
  const std::unique_ptr<QMimeData> data(metafilemimedata(dir.file("a.emf")));
  EXPECT_EQ(data->data("image/emf").toStdString(), emf.bytes());
  const QImage image = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(image.size(), QSize(96, 96));
  EXPECT_EQ(image.pixel(50, 50), opaquered);

  // An old metafile goes as an enhanced one too, which draws what the
  // bitmap shows, and as itself.
  const std::string old = wmf({{0x020C, 100, 100},
                               {0x02FC, 0, 0x00ff, 0, 0}, // red brush
                               {0x012D, 0},
                               {0x041B, 50, 50, 0, 0}}); // rectangle 0,0..50,50
  writebytes(dir.file("b.WMF"), old);
  const std::unique_ptr<QMimeData> olddata(metafilemimedata(dir.file("b.WMF")));
  EXPECT_EQ(olddata->data("image/wmf").toStdString(), old);
  const QImage bitmap = qvariant_cast<QImage>(olddata->imageData());
  ASSERT_TRUE(olddata->hasFormat("image/emf"));
  const Metafile enhanced = Metafile::frombytes(olddata->data("image/emf"), true, "clipboard");
  EXPECT_EQ(enhanced.naturalsize(), QSize(96, 96));
  const QImage drawn = enhanced.render(enhanced.naturalsize());
  expectprobes(drawn, {{20, 20, opaquered}, {40, 40, opaquered}, {70, 70, transparent}},
               "enhanced copy");
  EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace
