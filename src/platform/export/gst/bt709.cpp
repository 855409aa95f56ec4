#include "platform/export/gst/bt709.h"

#include <algorithm>
#include <thread>

namespace {
// The matrix's rows in 1/65536, the limited range's scale folded in: Y from
// 16 with 219 levels, Cb and Cr about 128 with 224.
constexpr int scale = 1 << 16;
constexpr int yr = 11966, yg = 40254, yb = 4064;   // 0.2126, 0.7152, 0.0722 × 219/255
constexpr int ur = -6596, ug = -22189, ub = 28784; // Cb
constexpr int vr = 28784, vg = -26145, vb = -2639; // Cr
constexpr int yoffset = 16 * scale + scale / 2;    // rounded to the nearest
constexpr int uvoffset = 128 * scale + scale / 2;

std::uint8_t level(int value) {
  return static_cast<std::uint8_t>(std::clamp(value >> 16, 0, 255));
}
} // namespace

void bt709rows(const QImage &picture, const I420Planes &out, int from, int to) {
  const int width = picture.width();
  for (int y = from; y < to; y += 2) {
    const auto *top = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    const auto *bottom =
        y + 1 < to ? reinterpret_cast<const QRgb *>(picture.constScanLine(y + 1)) : top;
    std::uint8_t *ytop = out.y + std::ptrdiff_t(y) * out.ystride;
    std::uint8_t *ybottom = y + 1 < to ? ytop + out.ystride : nullptr;
    std::uint8_t *u = out.u + std::ptrdiff_t(y / 2) * out.uvstride;
    std::uint8_t *v = out.v + std::ptrdiff_t(y / 2) * out.uvstride;
    for (int x = 0; x < width; x += 2) {
      const int next = std::min(x + 1, width - 1);
      const QRgb p[4] = {top[x], top[next], bottom[x], bottom[next]};
      int r = 0, g = 0, b = 0;
      for (int i = 0; i < 4; ++i) {
        r += qRed(p[i]);
        g += qGreen(p[i]);
        b += qBlue(p[i]);
      }
      const auto luma = [](QRgb c) {
        return level(yr * qRed(c) + yg * qGreen(c) + yb * qBlue(c) + yoffset);
      };
      ytop[x] = luma(p[0]);
      if (x + 1 < width)
        ytop[x + 1] = luma(p[1]);
      if (ybottom) {
        ybottom[x] = luma(p[2]);
        if (x + 1 < width)
          ybottom[x + 1] = luma(p[3]);
      }
      // The four pixels' sums: a quarter of the matrix rounds them.
      u[x / 2] = level((ur * r + ug * g + ub * b) / 4 + uvoffset);
      v[x / 2] = level((vr * r + vg * g + vb * b) / 4 + uvoffset);
    }
  }
}

void bt709(const QImage &picture, const I420Planes &out) {
  const int half = (picture.height() / 2) & ~1;
  std::thread bottom([&] { bt709rows(picture, out, half, picture.height()); });
  bt709rows(picture, out, 0, half);
  bottom.join();
}
