/*
 * Blends two images within a rectangle clipped to out; from and to must cover it too.
 */
#include "platform/show/framemix.h"

#include <cstdint>

void mixframes(const QImage &from, const QImage &to, QImage &out, QRect rect, int share) {
  rect &= out.rect();
  if (rect.isEmpty())
    return;
  // The weights add up to 256, so a sum is at most 255·256 = 65280 and fits 16 bits. Share 64
  // turns 100 and 200 into (19200 + 12800) >> 8 = 125.
  const auto keep = static_cast<std::uint16_t>(256 - share),
             take = static_cast<std::uint16_t>(share);
  const auto bytes = static_cast<std::size_t>(rect.width()) * 4;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    const std::uint8_t *a = from.constScanLine(y) + rect.left() * 4;
    const std::uint8_t *b = to.constScanLine(y) + rect.left() * 4;
    std::uint8_t *o = out.scanLine(y) + rect.left() * 4;
    // Byte by byte in 16 bits: the widest lanes the vector unit multiplies.
    for (std::size_t i = 0; i < bytes; ++i)
      o[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * keep + b[i] * take) >> 8);
  }
}
