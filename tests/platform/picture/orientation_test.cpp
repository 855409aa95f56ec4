/*
 * Turns a numbered picture with upright() for each format, size and orientation from 1 to 8, then
 * checks that every stored pixel landed where uprighttransform() maps it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "platform/picture/orientation.h"

namespace {
// Every pixel different, so a pixel taken from the wrong place shows.
QImage numbered(QSize size, QImage::Format format) {
  QImage picture(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      picture.setPixel(x, y, qRgba(x * 7, y * 5, (x * 3 + y * 11) & 0xFF, 255 - x));
  return picture.convertToFormat(format);
}

TEST(Orientation, UprightPutsEveryPixelWhereTheTransformSends) {
  // These take 4, 4, 1 and 3 bytes a pixel, and QImage pads rows to 4 bytes, so 37 grey pixels
  // fill 40.
  const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                    QImage::Format_Grayscale8, QImage::Format_RGB888};
  for (const QImage::Format format : formats)
    for (const QSize size : {QSize(37, 23), QSize(1, 5), QSize(70, 33)})
      for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "format " << format << ", " << size.width() << "x"
                                        << size.height() << ", orientation " << orientation);
        const QImage stored = numbered(size, format);
        const QImage turned = upright(stored, orientation);
        // Fatal, because the loop below reads pixels at mapped positions that a wrong size could
        // put out of range.
        ASSERT_EQ(turned.size(), uprightsize(size, orientation));
        EXPECT_EQ(turned.format(), format);
        const QTransform map = uprighttransform(size, orientation);
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y)
          for (int x = 0; x < size.width(); ++x) {
            // Maps centres, not corners: mirrored across a width of 37, 0.5 goes to 36.5 and
            // floors to column 36, while 0 would give 37, outside the picture.
            const QPointF centre = map.map(QPointF(x + 0.5, y + 0.5));
            wrong += turned.pixel(int(std::floor(centre.x())), int(std::floor(centre.y()))) !=
                     stored.pixel(x, y);
          }
        EXPECT_EQ(wrong, 0);
      }
}
} // namespace
