#include "platform/picture/jpeg/jpegdc.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

namespace {
// Bits looked at at once: a code and its value bits that fit here are
// stepped over with one lookup (nearly all of a photo's AC codes).
constexpr int lookbits = 11;

// The entropy-coded bytes, 0xFF 0x00 stuffing undone, up to the next marker.
class ByteSource {
public:
  explicit ByteSource(const JpegDcInput &in)
      : pos_(in.next), end_(in.next + in.left), fd_(in.fd), offset_(in.offset), buffer_(in.buffer),
        capacity_(in.capacity) {}

  const JOCTET *pos() const { return pos_; }
  const JOCTET *end() const { return end_; }
  void advance(std::size_t n) { pos_ += n; }

  // At least two bytes ahead when the data has them; false when it ends
  // before.
  bool ahead2() {
    if (end_ - pos_ >= 2)
      return true;
    if (fd_ < 0)
      return false;
    const auto kept = static_cast<std::size_t>(end_ - pos_);
    std::memmove(buffer_, pos_, kept);
    ssize_t got;
    do
      got = ::pread(fd_, buffer_ + kept, capacity_ - kept, offset_);
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
      fd_ = -1; // read error or end of file: libjpeg reports which
      pos_ = buffer_;
      end_ = buffer_ + kept;
      return false;
    }
    offset_ += got;
    pos_ = buffer_;
    end_ = buffer_ + kept + got;
    return end_ - pos_ >= 2;
  }

  // The next data byte, or -1 at a marker (left unread) or the end.
  int next() {
    if (!ahead2()) {
      if (pos_ == end_ || *pos_ == 0xFF)
        return -1;
      return *pos_++;
    }
    const JOCTET b = pos_[0];
    if (b != 0xFF) {
      ++pos_;
      return b;
    }
    if (pos_[1] != 0)
      return -1;
    pos_ += 2;
    return 0xFF;
  }

  // Reads the marker that ends a restart interval: fill 0xFFs, then RSTn.
  bool restartmarker(int n) {
    for (;;) {
      if (!ahead2())
        return false;
      if (pos_[0] != 0xFF)
        return false;
      if (pos_[1] != 0xFF)
        break;
      ++pos_;
    }
    if (pos_[1] != JPEG_RST0 + n)
      return false;
    pos_ += 2;
    return true;
  }

private:
  const JOCTET *pos_, *end_;
  int fd_;
  off_t offset_;
  JOCTET *buffer_;
  std::size_t capacity_;
};

// The bit register: the next nbits of the data at its top. Below them it
// may hold the first bits of the byte that follows (put there by the fast
// fill, and put there again alike by the next fill).
struct Bits {
  std::uint64_t bits = 0;
  int nbits = 0;
  int padding = 0; // zero bits added past a marker or the end: not data
  bool stopped = false;

  unsigned peek(int n) const { return static_cast<unsigned>(bits >> (64 - n)); }
  void drop(int n) {
    bits <<= n;
    nbits -= n;
  }
  // Data bits in the register; negative once the decoding ran past the end.
  int real() const { return nbits - padding; }
};

bool hasffbyte(std::uint64_t w) {
  const std::uint64_t x = ~w; // an 0xFF byte is a zero byte here
  return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

[[gnu::noinline]] Bits slowfill(ByteSource &source, Bits b) {
  while (b.nbits <= 56) {
    int byte = b.stopped ? -1 : source.next();
    if (byte < 0) {
      // Zeros past the data, as libjpeg gives; counted, so that using them
      // shows as damage.
      b.stopped = true;
      b.padding += 8;
      byte = 0;
    }
    b.bits |= std::uint64_t(byte) << (56 - b.nbits);
    b.nbits += 8;
  }
  return b;
}

// At least 57 bits in the register (enough for any code and its value).
inline Bits fill(ByteSource &source, Bits b) {
  if (source.end() - source.pos() >= 8 && !b.stopped) {
    std::uint64_t w;
    std::memcpy(&w, source.pos(), 8);
    w = __builtin_bswap64(w);
    if (!hasffbyte(w)) {
      b.bits |= w >> b.nbits;
      const int take = (64 - b.nbits) >> 3;
      source.advance(static_cast<std::size_t>(take));
      b.nbits += take << 3;
      return b;
    }
  }
  return slowfill(source, b);
}

// One Huffman table: codes of up to lookbits found in one lookup, longer
// ones by length.
struct Table {
  // AC: low byte the bits to drop (code and value bits), high byte how far
  // it moves along the block (64 at the end of block); 0: not in one lookup.
  // DC: low byte the code's length, high byte the value's bit count.
  std::array<std::uint16_t, 1 << lookbits> fast{};
  // AC: the same for up to two codes in a row (most are a few bits each):
  // bits 0-4 the first's bits to drop, 5-11 its move, 12-16 the bits of
  // both, 17-23 the second's move (0 when the second does not fit).
  std::array<std::uint32_t, 1 << lookbits> pairs{};
  std::array<std::int32_t, 17> maxcode{}; // largest code of each length, -1 when none
  std::array<std::int32_t, 17> offset{};  // code of a length → index in values
  std::array<std::uint8_t, 256> values{};
};

bool maketable(const JHUFF_TBL *spec, bool dc, Table &t) {
  if (!spec)
    return false;
  int count = 0;
  for (int l = 1; l <= 16; ++l)
    count += spec->bits[l];
  if (count > 256)
    return false;
  std::copy(spec->huffval, spec->huffval + count, t.values.begin());
  std::int32_t code = 0;
  int k = 0;
  for (int l = 1; l <= 16; ++l) {
    t.offset[l] = k - code;
    for (int i = 0; i < spec->bits[l]; ++i, ++code, ++k) {
      // The all-ones code of a length is never a code.
      if (code + 1 >= (1 << l))
        return false;
      const unsigned symbol = spec->huffval[k];
      const unsigned run = symbol >> 4, size = symbol & 15;
      if (dc && symbol > 15)
        return false;
      if (l > lookbits)
        continue;
      std::uint16_t entry = 0;
      if (dc) {
        entry = static_cast<std::uint16_t>(l | size << 8);
      } else if (size == 0) {
        // End of block, or a run of sixteen zeros; any other run with no
        // value ends the block as libjpeg takes it.
        entry = static_cast<std::uint16_t>(l | (run == 15 ? 16 : 64) << 8);
      } else if (l + static_cast<int>(size) <= lookbits) {
        entry = static_cast<std::uint16_t>((l + size) | (run + 1) << 8);
      }
      const int spread = lookbits - l;
      const int first = code << spread;
      std::fill(t.fast.begin() + first, t.fast.begin() + first + (1 << spread), entry);
    }
    t.maxcode[l] = spec->bits[l] ? code - 1 : -1;
    code <<= 1;
  }
  if (!dc)
    for (unsigned i = 0; i < t.fast.size(); ++i) {
      const unsigned first = t.fast[i], length = first & 0xFF, move = first >> 8;
      if (first == 0)
        continue;
      unsigned both = length, secondmove = 0;
      const unsigned second = t.fast[(i << length) & (t.fast.size() - 1)];
      // The second only when all its bits are among those looked at, and
      // the first has not ended the block.
      if (move < 64 && second != 0 && length + (second & 0xFF) <= lookbits) {
        both += second & 0xFF;
        secondmove = second >> 8;
      }
      t.pairs[i] = length | move << 5 | both << 12 | secondmove << 17;
    }
  return true;
}

// The symbol whose code is at the top of bits, with the code's length in
// the bits above its low byte; -1 for a code the table does not hold.
[[gnu::noinline]] int slowsymbol(const Table &t, std::uint64_t bits) {
  for (int l = 1; l <= 16; ++l) {
    const auto code = static_cast<std::int32_t>(bits >> (64 - l));
    if (code <= t.maxcode[l]) {
      const int index = code + t.offset[l]; // within the table: the codes are canonical
      return t.values[static_cast<std::size_t>(index)] | l << 8;
    }
  }
  return -1;
}

struct Component {
  int hsample, vsample;        // blocks per MCU across and down
  int planewidth, planeheight; // its DC samples
  int quant;                   // the DC's quantiser
  const Table *dc, *ac;
  std::uint8_t *plane = nullptr; // planewidth × planeheight
};

// A DC coefficient as libjpeg's 1×1 inverse transform draws it, wrapping
// out-of-range values as its range table does.
inline std::uint8_t dcsample(int coefficient, int quant) {
  const int value = (static_cast<std::int16_t>(coefficient) * quant + 4) >> 3;
  const int index = value & 1023;
  if (index < 128)
    return static_cast<std::uint8_t>(index + 128);
  if (index < 512)
    return 255;
  if (index < 896)
    return 0;
  return static_cast<std::uint8_t>(index - 896);
}

// Memory for the planes, kept by each thread from one picture to the next up
// to a photo's worth (fresh pages cost more to fault in than the pass takes
// to fill them); more than that is the caller's own. Null when there is no
// memory.
struct PlaneMemory {
  std::unique_ptr<std::uint8_t[]> own;
  std::uint8_t *data = nullptr;
};

PlaneMemory planememory(std::size_t bytes) {
  constexpr std::size_t kept = std::size_t{4} << 20;
  thread_local std::unique_ptr<std::uint8_t[]> held;
  thread_local std::size_t heldsize = 0;
  PlaneMemory memory;
  if (bytes > kept) {
    memory.own.reset(new (std::nothrow) std::uint8_t[bytes]);
    memory.data = memory.own.get();
  } else {
    if (bytes > heldsize) {
      held.reset(new (std::nothrow) std::uint8_t[kept]);
      heldsize = held ? kept : 0;
    }
    memory.data = held.get();
  }
  return memory;
}

// Decodes the scan's DC samples into each component's plane.
bool decodescan(const jpeg_decompress_struct &cinfo, ByteSource &source,
                std::vector<Component> &components) {
  const int count = static_cast<int>(components.size());
  const bool interleaved = count > 1;
  const int maxh = interleaved ? cinfo.max_h_samp_factor : 1;
  const int maxv = interleaved ? cinfo.max_v_samp_factor : 1;
  const int mcuwide = interleaved
                          ? static_cast<int>((cinfo.image_width + 8 * maxh - 1) / (8 * maxh))
                          : components[0].planewidth;
  const int mcuhigh = interleaved
                          ? static_cast<int>((cinfo.image_height + 8 * maxv - 1) / (8 * maxv))
                          : components[0].planeheight;

  // The blocks of one MCU, in the order they come.
  struct Block {
    Component *component;
    int dx, dy;
    int *predictor;
  };
  std::array<int, 4> predictors{};
  std::array<Block, 10> blocks{};
  int blockcount = 0;
  for (int c = 0; c < count; ++c) {
    Component &comp = components[static_cast<std::size_t>(c)];
    const int across = interleaved ? comp.hsample : 1, down = interleaved ? comp.vsample : 1;
    for (int y = 0; y < down; ++y)
      for (int x = 0; x < across; ++x) {
        if (blockcount == 10)
          return false;
        blocks[static_cast<std::size_t>(blockcount++)] = {&comp, x, y, &predictors[c]};
      }
  }

  const unsigned interval = cinfo.restart_interval;
  unsigned untilrestart = interval;
  int nextrestart = 0;
  Bits b;
  for (int my = 0; my < mcuhigh; ++my)
    for (int mx = 0; mx < mcuwide; ++mx) {
      if (interval != 0) {
        if (untilrestart == 0) {
          b.drop(b.nbits & 7); // to the byte boundary
          if (b.real() != 0 || !source.restartmarker(nextrestart))
            return false;
          nextrestart = (nextrestart + 1) & 7;
          untilrestart = interval;
          b = Bits{};
          predictors.fill(0);
        }
        --untilrestart;
      }
      for (int i = 0; i < blockcount; ++i) {
        const Block &block = blocks[static_cast<std::size_t>(i)];
        Component &comp = *block.component;
        if (b.nbits < 32)
          b = fill(source, b);
        // DC: its code, then its value bits.
        int size;
        const std::uint16_t dcentry = comp.dc->fast[b.peek(lookbits)];
        if (dcentry != 0) {
          b.drop(dcentry & 0xFF);
          size = dcentry >> 8;
        } else {
          const int found = slowsymbol(*comp.dc, b.bits);
          if (found < 0)
            return false;
          b.drop(found >> 8);
          size = found & 0xFF;
        }
        int diff = 0;
        if (size != 0) {
          const auto raw = static_cast<int>(b.peek(size));
          b.drop(size);
          diff = raw < (1 << (size - 1)) ? raw - (1 << size) + 1 : raw;
        }
        int &predictor = *block.predictor;
        predictor += diff;
        if (predictor > 1 << 20 || predictor < -(1 << 20))
          return false; // no real file comes near
        const int x = (interleaved ? mx * comp.hsample : mx) + block.dx;
        const int y = (interleaved ? my * comp.vsample : my) + block.dy;
        comp.plane[static_cast<std::size_t>(y) * static_cast<std::size_t>(comp.planewidth) +
                   static_cast<std::size_t>(x)] = dcsample(predictor, comp.quant);

        // AC: stepped over.
        const Table &ac = *comp.ac;
        for (int k = 1; k < 64;) {
          if (b.nbits < 32)
            b = fill(source, b);
          const std::uint32_t entry = ac.pairs[b.peek(lookbits)];
          if (entry != 0) {
            k += (entry >> 5) & 0x7F;
            const int second = static_cast<int>(entry >> 17);
            // Both codes, unless the first filled the block (rare): kept off
            // the path from one lookup to the next.
            if (__builtin_expect(k >= 64 && second != 0, 0)) {
              b.drop(static_cast<int>(entry & 0x1F));
              continue;
            }
            b.drop(static_cast<int>((entry >> 12) & 0x1F));
            k += second;
            continue;
          }
          const int found = slowsymbol(ac, b.bits);
          if (found < 0)
            return false;
          b.drop(found >> 8);
          const int symbol = found & 0xFF;
          const int run = symbol >> 4, bits = symbol & 15;
          if (bits != 0) {
            b.drop(bits);
            k += run + 1;
          } else {
            k += run == 15 ? 16 : 64;
          }
        }
      }
      if (b.real() < 0)
        return false; // the data ended inside this MCU
    }
  return true;
}

// libjpeg's YCbCr → RGB in its own fixed point.
struct ColourTables {
  std::array<int, 256> crr{}, cbb{}, crg{}, cbg{};
  ColourTables() {
    constexpr int scale = 16;
    constexpr std::int64_t half = std::int64_t{1} << (scale - 1);
    // Rounded as libjpeg's FIX() rounds, for its very values.
    const auto fix = [](double v) {
      return static_cast<std::int64_t>(v * 65536.0 + 0.5); // NOLINT(bugprone-incorrect-roundings)
    };
    for (int i = 0; i < 256; ++i) {
      const std::int64_t x = i - 128;
      crr[static_cast<std::size_t>(i)] = static_cast<int>((fix(1.40200) * x + half) >> scale);
      cbb[static_cast<std::size_t>(i)] = static_cast<int>((fix(1.77200) * x + half) >> scale);
      crg[static_cast<std::size_t>(i)] = static_cast<int>(-fix(0.71414) * x);
      cbg[static_cast<std::size_t>(i)] = static_cast<int>(-fix(0.34414) * x + half);
    }
  }
};

inline std::uint32_t clamp255(int v) {
  return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
}

// libjpeg brings chroma halved both ways to full size at 1/8 with a 2×2
// inverse transform of the block's lowest frequencies, which follows a smooth
// change of colour across the block; the triangle filter libjpeg uses at
// other scales (3/4 the nearer DC, 1/4 the farther, each way) follows it as
// well from the DC alone.
void doubleplane(Component &c, std::uint8_t *out) {
  const int w = c.planewidth, h = c.planeheight;
  const auto at = [&](int x, int y) {
    return static_cast<int>(c.plane[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x)]);
  };
  for (int y = 0; y < 2 * h; ++y) {
    const int near = y / 2, far = std::clamp(y % 2 ? near + 1 : near - 1, 0, h - 1);
    std::uint8_t *line = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(2 * w);
    const auto column = [&](int x) { return 3 * at(x, near) + at(x, far); };
    for (int x = 0; x < w; ++x) {
      const int here = column(x);
      const int left = x > 0 ? column(x - 1) : here, right = x + 1 < w ? column(x + 1) : here;
      std::uint8_t *pair = line + 2 * static_cast<std::size_t>(x);
      pair[0] = static_cast<std::uint8_t>((3 * here + left + 8) >> 4);
      pair[1] = static_cast<std::uint8_t>((3 * here + right + 7) >> 4);
    }
  }
  c.plane = out;
  c.planewidth *= 2;
  c.planeheight *= 2;
  c.hsample *= 2;
  c.vsample *= 2;
}

// The planes, each component's samples repeated to the largest sampling as
// libjpeg's 1/8 decode does, into the picture.
void writepicture(const jpeg_decompress_struct &cinfo, const std::vector<Component> &components,
                  QImage &picture) {
  const int width = picture.width(), height = picture.height();
  if (components.size() == 1) {
    const Component &y = components[0];
    for (int row = 0; row < height; ++row)
      std::memcpy(picture.scanLine(row),
                  y.plane + static_cast<std::size_t>(row) * static_cast<std::size_t>(y.planewidth),
                  static_cast<std::size_t>(width));
    return;
  }
  static const ColourTables tables;
  const int maxh = cinfo.max_h_samp_factor, maxv = cinfo.max_v_samp_factor;
  // Each component's row at the picture's width: the plane's own row where
  // it has a sample per pixel, else its samples repeated into a buffer.
  struct Rows {
    const Component *c;
    int across, down; // pixels per sample
    std::vector<int> column;
    std::vector<std::uint8_t> buffer;
    const std::uint8_t *at(int row) {
      const std::uint8_t *plane =
          c->plane + static_cast<std::size_t>(row / down) * static_cast<std::size_t>(c->planewidth);
      if (across == 1)
        return plane;
      for (std::size_t x = 0; x < buffer.size(); ++x)
        buffer[x] = plane[column[x]];
      return buffer.data();
    }
  };
  std::array<Rows, 3> rows;
  for (std::size_t i = 0; i < 3; ++i) {
    Rows &r = rows[i];
    r.c = &components[i];
    r.across = maxh / r.c->hsample;
    r.down = maxv / r.c->vsample;
    if (r.across != 1) {
      r.column.resize(static_cast<std::size_t>(width));
      r.buffer.resize(static_cast<std::size_t>(width));
      for (int x = 0; x < width; ++x)
        r.column[static_cast<std::size_t>(x)] = x / r.across;
    }
  }
  for (int row = 0; row < height; ++row) {
    const std::uint8_t *ys = rows[0].at(row), *bs = rows[1].at(row), *rs = rows[2].at(row);
    auto *out = reinterpret_cast<std::uint32_t *>(picture.scanLine(row));
    for (int x = 0; x < width; ++x) {
      const int y = ys[x];
      const std::size_t b = bs[x], r = rs[x];
      const int red = y + tables.crr[r];
      const int green = y + ((tables.cbg[b] + tables.crg[r]) >> 16);
      const int blue = y + tables.cbb[b];
      out[x] = 0xFF000000u | clamp255(red) << 16 | clamp255(green) << 8 | clamp255(blue);
    }
  }
}
} // namespace

bool jpegdcdecodable(const jpeg_decompress_struct &cinfo) {
  if (cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8 || cinfo.Ss != 0 ||
      cinfo.Se != 63 || cinfo.Ah != 0 || cinfo.Al != 0 ||
      cinfo.comps_in_scan != cinfo.num_components)
    return false;
  if (cinfo.num_components == 1)
    return cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.out_color_space == JCS_GRAYSCALE;
  if (cinfo.num_components != 3 || cinfo.jpeg_color_space != JCS_YCbCr ||
      (cinfo.out_color_space != JCS_EXT_BGRA && cinfo.out_color_space != JCS_EXT_ARGB))
    return false;
  // Every component's sampling divides the largest: libjpeg then repeats
  // samples (or, for 4:2:0 chroma, transforms), as here.
  for (int c = 0; c < 3; ++c) {
    const jpeg_component_info &comp = cinfo.comp_info[c];
    if (cinfo.max_h_samp_factor % comp.h_samp_factor != 0 ||
        cinfo.max_v_samp_factor % comp.v_samp_factor != 0)
      return false;
  }
  return true;
}

bool decodejpegdc(const jpeg_decompress_struct &cinfo, const JpegDcInput &input, QImage &picture) {
  const int count = cinfo.comps_in_scan;
  std::array<Table, NUM_HUFF_TBLS> dctables, actables;
  std::array<bool, NUM_HUFF_TBLS> dcmade{}, acmade{};
  std::vector<Component> components(static_cast<std::size_t>(count));
  const bool interleaved = count > 1;
  for (int c = 0; c < count; ++c) {
    const jpeg_component_info &info = *cinfo.cur_comp_info[c];
    // The table numbers are the file's own bytes, checked by libjpeg only
    // when it starts decoding.
    const int quantno = info.quant_tbl_no, dcno = info.dc_tbl_no, acno = info.ac_tbl_no;
    if (quantno < 0 || quantno >= NUM_QUANT_TBLS)
      return false;
    const JQUANT_TBL *quant = cinfo.quant_tbl_ptrs[quantno];
    if (!quant || dcno < 0 || dcno >= NUM_HUFF_TBLS || acno < 0 || acno >= NUM_HUFF_TBLS)
      return false;
    if (!dcmade[static_cast<std::size_t>(dcno)]) {
      if (!maketable(cinfo.dc_huff_tbl_ptrs[dcno], true, dctables[static_cast<std::size_t>(dcno)]))
        return false;
      dcmade[static_cast<std::size_t>(dcno)] = true;
    }
    if (!acmade[static_cast<std::size_t>(acno)]) {
      if (!maketable(cinfo.ac_huff_tbl_ptrs[acno], false, actables[static_cast<std::size_t>(acno)]))
        return false;
      acmade[static_cast<std::size_t>(acno)] = true;
    }
    Component &comp = components[static_cast<std::size_t>(c)];
    comp.hsample = info.h_samp_factor;
    comp.vsample = info.v_samp_factor;
    comp.quant = quant->quantval[0];
    comp.dc = &dctables[static_cast<std::size_t>(dcno)];
    comp.ac = &actables[static_cast<std::size_t>(acno)];
    if (interleaved) {
      const int maxh = cinfo.max_h_samp_factor, maxv = cinfo.max_v_samp_factor;
      comp.planewidth =
          static_cast<int>((cinfo.image_width + 8 * maxh - 1) / (8 * maxh)) * comp.hsample;
      comp.planeheight =
          static_cast<int>((cinfo.image_height + 8 * maxv - 1) / (8 * maxv)) * comp.vsample;
    } else {
      comp.planewidth = static_cast<int>((cinfo.image_width + 7) / 8);
      comp.planeheight = static_cast<int>((cinfo.image_height + 7) / 8);
    }
  }
  // A component libjpeg brings up by a transform (both ways at least
  // doubled: 4:2:0 chroma) is doubled by the filter, the rest repeated.
  std::array<bool, 3> doubled{};
  std::size_t bytes = 0;
  for (int c = 0; c < count; ++c) {
    const Component &comp = components[static_cast<std::size_t>(c)];
    const auto size =
        static_cast<std::size_t>(comp.planewidth) * static_cast<std::size_t>(comp.planeheight);
    doubled[static_cast<std::size_t>(c)] = count == 3 &&
                                           (cinfo.max_h_samp_factor / comp.hsample) % 2 == 0 &&
                                           (cinfo.max_v_samp_factor / comp.vsample) % 2 == 0;
    bytes += doubled[static_cast<std::size_t>(c)] ? 5 * size : size;
  }
  const PlaneMemory planes = planememory(bytes);
  if (!planes.data)
    return false;
  std::uint8_t *memory = planes.data;
  for (Component &comp : components) {
    comp.plane = memory;
    memory +=
        static_cast<std::size_t>(comp.planewidth) * static_cast<std::size_t>(comp.planeheight);
  }
  // The scan lists the components in their frame order for any file this
  // takes: Y first.
  for (int c = 0; c < count; ++c)
    if (cinfo.cur_comp_info[c] != &cinfo.comp_info[c])
      return false;
  ByteSource source(input);
  if (!decodescan(cinfo, source, components))
    return false;
  for (int c = 0; c < count; ++c)
    if (doubled[static_cast<std::size_t>(c)]) {
      Component &comp = components[static_cast<std::size_t>(c)];
      std::uint8_t *out = memory;
      memory += 4 * static_cast<std::size_t>(comp.planewidth) *
                static_cast<std::size_t>(comp.planeheight);
      doubleplane(comp, out);
    }
  writepicture(cinfo, components, picture);
  return true;
}
