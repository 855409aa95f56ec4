#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/picture/pictureshrink.h"

namespace {
// A picture with detail in every channel and row: stripes, a gradient and
// a checker, so a wrong weight or a row taken twice shows.
QImage detailed(QSize size, QImage::Format format) {
  QImage picture(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      picture.setPixel(x, y,
                       qRgba((x * 255) / size.width(), ((x / 3 + y / 2) % 2) * 255,
                             (y * 37 + x * 11) % 256, 255 - (x + y) % 200));
  return picture.convertToFormat(format);
}

// The largest step between a shrunk picture's bytes and the exact area
// average of the original's, worked out in floating point.
double largesterror(const QImage &picture, const QImage &shrunk) {
  const int channels = picture.depth() / 8;
  const double sx = double(picture.width()) / shrunk.width(),
               sy = double(picture.height()) / shrunk.height();
  double largest = 0;
  for (int y = 0; y < shrunk.height(); ++y)
    for (int x = 0; x < shrunk.width(); ++x)
      for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (int v = int(y * sy); v < std::min(picture.height(), int(std::ceil((y + 1) * sy)));
             ++v) {
          const double high = std::min(v + 1.0, (y + 1) * sy) - std::max(double(v), y * sy);
          for (int u = int(x * sx); u < std::min(picture.width(), int(std::ceil((x + 1) * sx)));
               ++u) {
            const double wide = std::min(u + 1.0, (x + 1) * sx) - std::max(double(u), x * sx);
            sum += wide * high * picture.constScanLine(v)[u * channels + c];
          }
        }
        largest = std::max(largest,
                           std::abs(shrunk.constScanLine(y)[x * channels + c] - sum / (sx * sy)));
      }
  return largest;
}
} // namespace

TEST(PictureShrink, EachPixelIsTheMeanOfTheOnesItCovers) {
  const struct {
    QSize from, to;
    QImage::Format format;
  } cases[] = {
      {{2250, 1500}, {1620, 1080}, QImage::Format_RGB32},        // a fitted photo
      {{600, 400}, {201, 151}, QImage::Format_RGB32},            // the factors differ
      {{97, 61}, {96, 13}, QImage::Format_RGB32},                // one way barely
      {{300, 200}, {7, 5}, QImage::Format_ARGB32_Premultiplied}, // many to one
      {{301, 200}, {150, 99}, QImage::Format_Grayscale8},        // grey
      {{64, 64}, {1, 1}, QImage::Format_RGB32},                  // to one pixel
  };
  for (const auto &c : cases) {
    const QImage picture = detailed(c.from, c.format);
    const QImage shrunk = shrinkpicture(picture, c.to);
    ASSERT_EQ(shrunk.size(), c.to) << c.from.width() << "→" << c.to.width();
    EXPECT_EQ(shrunk.format(), c.format);
    // Rounded once at the end, from weights in 1/4096ths.
    EXPECT_LT(largesterror(picture, shrunk), 0.75) << c.from.width() << "→" << c.to.width();
  }
}

TEST(PictureShrink, AFlatColourStaysExactlyThatColour) {
  // The weights of each new pixel add up to the whole: no darkening at
  // uneven factors, an opaque picture stays opaque.
  for (const QRgb colour : {qRgb(255, 255, 255), qRgb(1, 128, 254)}) {
    QImage picture(1001, 777, QImage::Format_RGB32);
    picture.fill(colour);
    const QImage shrunk = shrinkpicture(picture, QSize(333, 259));
    for (const QPoint at : {QPoint(0, 0), QPoint(166, 130), QPoint(332, 258)})
      EXPECT_EQ(shrunk.pixel(at), colour);
  }
}

TEST(PictureShrink, OtherFormsAndEnlargementsAreLeftToQt) {
  // Straight alpha is averaged premultiplied, as Qt does; an enlargement or
  // a paletted picture is Qt's own scaling.
  QImage straight(40, 40, QImage::Format_ARGB32);
  straight.fill(Qt::transparent);
  for (int y = 0; y < 40; y += 2)
    std::fill_n(reinterpret_cast<QRgb *>(straight.scanLine(y)), 40, qRgba(255, 0, 0, 255));
  const QImage half = shrinkpicture(straight, QSize(20, 20));
  EXPECT_EQ(half.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(qAlpha(half.pixel(5, 5)), 128);
  EXPECT_EQ(qRed(qUnpremultiply(half.pixel(5, 5))), 255); // not darkened by the clear rows

  const QImage picture = detailed({50, 40}, QImage::Format_RGB32);
  const QImage larger = shrinkpicture(picture, QSize(80, 30));
  EXPECT_EQ(larger, picture.scaled(80, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

  QImage paletted = detailed({50, 40}, QImage::Format_Indexed8);
  EXPECT_EQ(shrinkpicture(paletted, QSize(25, 20)).size(), QSize(25, 20));
  EXPECT_TRUE(shrinkpicture(QImage(), QSize(5, 5)).isNull());
  EXPECT_TRUE(shrinkpicture(picture, QSize(0, 5)).isNull());
}

TEST(PictureShrink, KeepsTheColourSpace) {
  QImage picture = detailed({60, 40}, QImage::Format_RGB32);
  picture.setColorSpace(QColorSpace::DisplayP3);
  EXPECT_EQ(shrinkpicture(picture, QSize(30, 20)).colorSpace(),
            QColorSpace(QColorSpace::DisplayP3));
}
