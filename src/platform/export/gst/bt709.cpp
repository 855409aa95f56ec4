#include "platform/export/gst/bt709.h"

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

// Without clamping: the matrix maps 0-255 into 16-235 and 16-240.
std::uint8_t level(int value) {
  return static_cast<std::uint8_t>(value >> 16);
}

int red(QRgb c) {
  return int((c >> 16) & 0xff);
}
int green(QRgb c) {
  return int((c >> 8) & 0xff);
}
int blue(QRgb c) {
  return int(c & 0xff);
}

void lumarow(const QRgb *in, std::uint8_t *out, int width) {
  for (int x = 0; x < width; ++x)
    out[x] = level(yr * red(in[x]) + yg * green(in[x]) + yb * blue(in[x]) + yoffset);
}

// Two rows' chroma, each sample from the sums of its 2×2 pixels (a picture
// of odd width repeats its last column).
void chromarow(const QRgb *top, const QRgb *bottom, std::uint8_t *u, std::uint8_t *v, int width) {
  const int pairs = width / 2;
  for (int i = 0; i < pairs; ++i) {
    const QRgb a = top[2 * i], b = top[2 * i + 1], c = bottom[2 * i], d = bottom[2 * i + 1];
    const int r = red(a) + red(b) + red(c) + red(d);
    const int g = green(a) + green(b) + green(c) + green(d);
    const int bl = blue(a) + blue(b) + blue(c) + blue(d);
    // The sums are four times the mean: a quarter of the matrix.
    u[i] = level(((ur * r + ug * g + ub * bl) >> 2) + uvoffset);
    v[i] = level(((vr * r + vg * g + vb * bl) >> 2) + uvoffset);
  }
  if (width % 2 == 1) {
    const QRgb a = top[width - 1], c = bottom[width - 1];
    const int r = 2 * (red(a) + red(c)), g = 2 * (green(a) + green(c)),
              bl = 2 * (blue(a) + blue(c));
    u[pairs] = level(((ur * r + ug * g + ub * bl) >> 2) + uvoffset);
    v[pairs] = level(((vr * r + vg * g + vb * bl) >> 2) + uvoffset);
  }
}
} // namespace

void bt709rows(const QImage &picture, const I420Planes &out, int from, int to) {
  const int width = picture.width();
  for (int y = from; y < to; y += 2) {
    const auto *top = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    const auto *bottom =
        y + 1 < to ? reinterpret_cast<const QRgb *>(picture.constScanLine(y + 1)) : top;
    lumarow(top, out.y + std::ptrdiff_t(y) * out.ystride, width);
    if (y + 1 < to)
      lumarow(bottom, out.y + std::ptrdiff_t(y + 1) * out.ystride, width);
    chromarow(top, bottom, out.u + std::ptrdiff_t(y / 2) * out.uvstride,
              out.v + std::ptrdiff_t(y / 2) * out.uvstride, width);
  }
}

void bt709(const QImage &picture, const I420Planes &out) {
  const int half = (picture.height() / 2) & ~1;
  std::thread bottom([&] { bt709rows(picture, out, half, picture.height()); });
  bt709rows(picture, out, 0, half);
  bottom.join();
}
