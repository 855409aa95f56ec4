#include "platform/picture/pictureshrink.h"

#include <QColorSpace>
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/picture/picturememory.h"
#include "platform/system/workahead.h"

namespace {
// Weights are whole numbers of 1/4096: a row's sums (255 × 4096 at most)
// times a column's weights (4096 in all) still fit 32 bits.
constexpr int weightbits = 12;
constexpr std::uint32_t allweight = 1u << weightbits;

// A new picture of this many pixels and more is worth a second thread.
constexpr qsizetype splitpixels = qsizetype{1} << 18;

// Which old pixels each new one covers along one direction, and by how much.
struct Spans {
  std::vector<int> first; // the first old pixel under new pixel i
  std::vector<int> begin; // where new pixel i's weights start in weights
  std::vector<std::uint32_t> weights;

  int count(int i) const { return begin[i + 1] - begin[i]; }
};

// Old pixel k covers [k × to, (k + 1) × to) and new pixel i covers
// [i × from, (i + 1) × from) in the same units. The weights are rounded on
// their running sum so that each new pixel's add up to exactly allweight:
// a flat colour stays that colour.
Spans spansfor(int from, int to) {
  Spans s;
  s.first.reserve(to);
  s.begin.reserve(to + 1);
  for (int i = 0; i < to; ++i) {
    const std::int64_t lo = std::int64_t{i} * from, hi = lo + from;
    const int k0 = static_cast<int>(lo / to), k1 = static_cast<int>((hi - 1) / to);
    s.first.push_back(k0);
    s.begin.push_back(static_cast<int>(s.weights.size()));
    std::int64_t covered = 0;
    std::uint32_t given = 0;
    for (int k = k0; k <= k1; ++k) {
      covered += std::min(hi, std::int64_t{k + 1} * to) - std::max(lo, std::int64_t{k} * to);
      const auto upto = static_cast<std::uint32_t>((covered * allweight + from / 2) / from);
      s.weights.push_back(upto - given);
      given = upto;
    }
  }
  s.begin.push_back(static_cast<int>(s.weights.size()));
  return s;
}

// One old row shrunk across: channel sums in 1/4096ths.
template <int channels>
[[gnu::always_inline]] inline void acrossrow(const uchar *row, const Spans &across,
                                             std::uint32_t *out) {
  const int width = static_cast<int>(across.first.size());
  for (int i = 0; i < width; ++i) {
    std::uint32_t sum[channels] = {};
    const uchar *p = row + std::size_t(across.first[i]) * channels;
    const std::uint32_t *w = across.weights.data() + across.begin[i];
    for (int k = across.count(i); k > 0; --k, p += channels, ++w)
      for (int c = 0; c < channels; ++c)
        sum[c] += p[c] * *w;
    for (int c = 0; c < channels; ++c)
      out[c] = sum[c];
    out += channels;
  }
}

// The new picture's pixels and what is needed to make a band of its rows.
struct Shrink {
  const QImage &from;
  uchar *to;
  qsizetype tostride;
  Spans across, down;
};

template <int channels>
[[gnu::always_inline]] inline void shrinkrows(const Shrink &s, int top, int bottom) {
  const std::size_t values = s.across.first.size() * channels;
  // Neighbouring new rows share at most the old row between them: the last
  // old row of each new one is kept for the next.
  std::vector<std::uint32_t> kept(values), scratch(values), sums(values);
  int keptrow = -1;
  for (int y = top; y < bottom; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const int first = s.down.first[y], count = s.down.count(y);
    const std::uint32_t *w = s.down.weights.data() + s.down.begin[y];
    for (int k = 0; k < count; ++k) {
      const int row = first + k;
      const std::uint32_t *shrunk = kept.data();
      if (row != keptrow) {
        std::uint32_t *into = k == count - 1 ? kept.data() : scratch.data();
        acrossrow<channels>(s.from.constScanLine(row), s.across, into);
        if (k == count - 1)
          keptrow = row;
        shrunk = into;
      }
      for (std::size_t v = 0; v < values; ++v)
        sums[v] += shrunk[v] * w[k];
    }
    uchar *out = s.to + y * s.tostride;
    for (std::size_t v = 0; v < values; ++v)
      out[v] = static_cast<uchar>((sums[v] + (1u << (2 * weightbits - 1))) >> (2 * weightbits));
  }
}

// Built for the wider vector units too, chosen at load time: the loops above
// are written for the compiler to vectorise (nearly twice the speed of plain
// x86-64 code here).
[[gnu::target_clones("avx2", "sse4.1", "default")]] void shrinkcolour(const Shrink &s, int top,
                                                                      int bottom) {
  shrinkrows<4>(s, top, bottom);
}

[[gnu::target_clones("avx2", "sse4.1", "default")]] void shrinkgrey(const Shrink &s, int top,
                                                                    int bottom) {
  shrinkrows<1>(s, top, bottom);
}

void shrinkband(const Shrink &s, bool grey, int top, int bottom) {
  if (grey)
    shrinkgrey(s, top, bottom);
  else
    shrinkcolour(s, top, bottom);
}
} // namespace

QImage shrinkpicture(const QImage &picture, QSize to) {
  if (picture.isNull() || to.isEmpty())
    return QImage();
  if (to == picture.size())
    return picture;
  const bool shrinks = to.width() <= picture.width() && to.height() <= picture.height();
  QImage from = picture;
  if (shrinks && from.format() == QImage::Format_ARGB32)
    from = from.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage::Format format = from.format();
  const bool handled = format == QImage::Format_RGB32 ||
                       format == QImage::Format_ARGB32_Premultiplied ||
                       format == QImage::Format_Grayscale8;
  if (!shrinks || !handled)
    return picture.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage shrunk = newpicture(to.width(), to.height(), format);
  if (shrunk.isNull())
    return shrunk;
  const Shrink s{from, shrunk.bits(), shrunk.bytesPerLine(), spansfor(from.width(), to.width()),
                 spansfor(from.height(), to.height())};
  const bool grey = format == QImage::Format_Grayscale8;
  // In the window's thread a large one is shrunk in two bands at once, as
  // Qt would; work done ahead keeps to its one core.
  const int half = to.height() / 2;
  if (qsizetype{to.width()} * to.height() >= splitpixels && !isworkahead() &&
      std::thread::hardware_concurrency() > 1) {
    const std::jthread lower([&] { shrinkband(s, grey, half, to.height()); });
    shrinkband(s, grey, 0, half);
  } else {
    shrinkband(s, grey, 0, to.height());
  }
  shrunk.setColorSpace(from.colorSpace());
  shrunk.setDevicePixelRatio(from.devicePixelRatio());
  return shrunk;
}
