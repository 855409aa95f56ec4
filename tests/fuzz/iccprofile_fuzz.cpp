// libFuzzer target for colour profiles: the input is an ICC profile as a
// file embeds it, applied to small pictures of each kind the conversion
// takes (colour, with alpha, grey, a palette). A damaged profile is to be
// ignored, leaving the picture as it was; nothing may crash.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/picture/colour/showncolours.h"

namespace {
QImage filled(QImage::Format format) {
  QImage image(7, 5, format);
  if (format == QImage::Format_Indexed8)
    image.setColorTable({qRgb(120, 170, 100), qRgba(10, 200, 30, 128)});
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (format == QImage::Format_Indexed8)
        image.setPixel(x, y, static_cast<uint>((x + y) & 1));
      else
        image.setPixel(x, y, qRgba(x * 36, y * 50, 128, 255 - x * 20));
  return image;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray icc(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Grayscale8,
                            QImage::Format_Indexed8, QImage::Format_RGB888}) {
    QImage image = filled(format);
    const QSize before = image.size();
    showincolour(image, icc);
    if (image.size() != before)
      std::abort();
  }
  return 0;
}
