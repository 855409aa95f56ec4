/*
 * Turns the bitmap header, colour table and pixel bytes of a metafile record into a QImage.
 * decodedib has readheader reduce the header layouts to one Header, checks its sizes against the
 * input and the picture limits, builds the colour table and then hands the pixels to the decoder
 * for their compression. decodepackeddib first works out where the pixels begin and then takes the
 * same path. The pixel decoders rely on those checks having run: they cast sides to int and index
 * the table without testing again. Failure at any stage is a null image.
 */
#include "platform/picture/metafile/dib.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "platform/picture/picturefile.h"

namespace metafile {
namespace {

constexpr std::uint32_t bi_rgb = 0, bi_rle8 = 1, bi_rle4 = 2, bi_bitfields = 3, bi_jpeg = 4,
                        bi_png = 5, bi_alphabitfields = 6;

// Sides are held in 64 bits, so negating the height or multiplying the two cannot overflow for
// values read from 32-bit fields.
struct Header {
  std::uint32_t headersize = 0;
  std::int64_t width = 0, height = 0; // height < 0: rows run top down
  int bits = 0;
  std::uint32_t compression = bi_rgb;
  std::uint32_t colours = 0; // entries in the colour table
  std::uint32_t masks[4] = {0, 0, 0, 0};
  bool hasmasks = false;
  std::uint64_t tablesize = 0; // bytes after the header: masks and colours
  int entrysize = 4;
};

// Fills h and checks that the fixed header and any masks lie inside info. The colour table is only
// measured here, in tablesize; the caller has to check that it fits.
bool readheader(Bytes info, bool palindices, Header &h) {
  h.headersize = info.u32(0);
  if (h.headersize == 12) { // the old core header: 16-bit sides, 3-byte colours
    if (!info.has(0, 12))
      return false;
    h.width = info.u16(4);
    h.height = info.i16(6);
    h.bits = info.u16(10);
    h.entrysize = 3;
  } else if (h.headersize >= 40 && info.has(0, h.headersize)) {
    h.width = info.i32(4);
    h.height = info.i32(8);
    h.bits = info.u16(14);
    h.compression = info.u32(16);
    h.colours = info.u32(32);
  } else {
    return false;
  }
  // Palette indices are 16-bit, whatever entry size the header kind would otherwise imply.
  if (palindices)
    h.entrysize = 2;
  // The width has no sign to give a direction, so a negative one is refused. INT32_MIN is refused
  // as a height because it has no positive 32-bit counterpart.
  if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
    return false;
  std::uint64_t masksize = 0;
  if (h.compression == bi_bitfields || h.compression == bi_alphabitfields) {
    const int n = h.compression == bi_alphabitfields ? 4 : 3;
    // Headers from the fourth version on hold the masks; the plain one has
    // them after it.
    const std::uint64_t at = h.headersize >= 52 ? 40 : h.headersize;
    // Masks that follow a short header push the colour table and packed pixels back by 12 or 16
    // bytes; masks inside a longer header add nothing.
    if (h.headersize < 52)
      masksize = static_cast<std::uint64_t>(n) * 4;
    if (!info.has(at, static_cast<std::uint64_t>(n) * 4))
      return false;
    for (int i = 0; i < n; ++i)
      h.masks[i] = info.u32(at + static_cast<std::uint64_t>(i) * 4);
    h.hasmasks = true;
  }
  // Zero colours means a full table: 16 entries at 4 bits. A larger count than the depth can index
  // is cut to that number. Above 8 bits the header's count stays, since a table may still lie
  // before the pixels.
  if (h.bits <= 8) {
    const std::uint32_t most = 1u << std::max(h.bits, 1);
    h.colours = h.colours == 0 ? most : std::min(h.colours, most);
  } else if (h.headersize == 12) {
    h.colours = 0;
  }
  h.tablesize = masksize + static_cast<std::uint64_t>(h.colours) * h.entrysize;
  return true;
}

// The table gets a slot for each index the depth can express, not just the colours given, so pixel
// lookups need no bounds check. An 8-bit bitmap with 10 colours has 256 slots, the last 246 black.
std::vector<QRgb> colourtable(Bytes info, const Header &h) {
  std::vector<QRgb> table;
  if (h.bits > 8)
    return table;
  const std::uint64_t at =
      h.headersize + (h.hasmasks && h.headersize < 52 ? (h.compression == 6 ? 16 : 12) : 0);
  table.resize(std::size_t{1} << std::max(h.bits, 1), qRgb(0, 0, 0));
  for (std::uint32_t i = 0; i < h.colours && i < table.size(); ++i) {
    const std::uint64_t o = at + static_cast<std::uint64_t>(i) * h.entrysize;
    if (h.entrysize == 2) {
      const int level = info.u16(o) & 0xff;
      table[i] = qRgb(level, level, level);
    } else {
      table[i] = qRgb(info.u8(o + 2), info.u8(o + 1), info.u8(o));
    }
  }
  return table;
}

// Counts the zero bits below the mask's lowest set bit: 10 for 0x7c00. A zero mask gives 32, the
// loop stopping before a shift by the full width, which would be undefined.
int shiftof(std::uint32_t mask) {
  int s = 0;
  while (s < 32 && !(mask >> s & 1))
    ++s;
  return s;
}

// A channel under mask, scaled to 0..255.
int channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0)
    return 0;
  // Dividing by the mask's own maximum makes a full channel exactly 255 at whatever width. Pixel
  // 0x4000 under mask 0x7c00 gives 16 of 31, so 16 * 255 / 31 = 131. The product is taken in 64
  // bits because a wide mask times 255 overflows 32.
  const int s = shiftof(mask);
  const std::uint32_t top = mask >> s;
  return static_cast<int>((static_cast<std::uint64_t>(pixel & mask) >> s) * 255 / top);
}

QImage uncompressed(const Header &h, const std::vector<QRgb> &table, Bytes bits, bool alpha) {
  const std::int64_t rows = h.height < 0 ? -h.height : h.height;
  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
  // 12 bytes. The check below covers all rows at once, which is what lets the loops read src
  // freely.
  const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * h.bits + 31) / 32 * 4;
  if (!bits.has(0, stride * static_cast<std::uint64_t>(rows)))
    return {};
  QImage image(static_cast<int>(h.width), static_cast<int>(rows),
               alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (image.isNull())
    return {};
  // The defaults serve bitmaps without masks of their own; at 16 bits that means five bits a
  // channel with the top bit unused.
  std::uint32_t masks[4] = {0x00ff0000, 0x0000ff00, 0x000000ff, 0};
  if (h.bits == 16)
    masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
  if (h.hasmasks)
    std::copy(h.masks, h.masks + 4, masks);
  for (std::int64_t y = 0; y < rows; ++y) {
    // Output runs top down, so a bottom-up bitmap of 10 rows takes output row 0 from stored row 9.
    const std::int64_t row = h.height < 0 ? y : rows - 1 - y;
    const unsigned char *src = bits.data() + static_cast<std::uint64_t>(row) * stride;
    auto *dst = reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(y)));
    for (std::int64_t x = 0; x < h.width; ++x) {
      QRgb c;
      switch (h.bits) {
      case 1:
        // The leftmost pixel is the highest bit of its byte, and at 4 bits the high half.
        c = table[src[x >> 3] >> (7 - (x & 7)) & 1];
        break;
      case 4:
        c = table[src[x >> 1] >> ((x & 1) ? 0 : 4) & 15];
        break;
      case 8:
        c = table[src[x]];
        break;
      case 16: {
        const std::uint32_t p = src[2 * x] | src[2 * x + 1] << 8;
        c = qRgb(channel(p, masks[0]), channel(p, masks[1]), channel(p, masks[2]));
        break;
      }
      case 24:
        c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
      default: { // 32
        const std::uint32_t p = static_cast<std::uint32_t>(src[4 * x]) |
                                static_cast<std::uint32_t>(src[4 * x + 1]) << 8 |
                                static_cast<std::uint32_t>(src[4 * x + 2]) << 16 |
                                static_cast<std::uint32_t>(src[4 * x + 3]) << 24;
        // Without masks the fourth byte is either kept as alpha or overwritten with 255; left
        // alone, a zero there would put an invalid pixel in an RGB32 image.
        if (h.hasmasks)
          c = qRgba(channel(p, masks[0]), channel(p, masks[1]), channel(p, masks[2]),
                    alpha && masks[3] ? channel(p, masks[3]) : 255);
        else
          c = alpha ? p : (p | 0xff000000u);
        break;
      }
      }
      dst[x] = c;
    }
  }
  return image;
}

// Run-length encoded 8- and 4-bit bitmaps, always bottom up. Each step
// consumes input, so a damaged stream ends with its bytes.
QImage runlength(const Header &h, const std::vector<QRgb> &table, Bytes bits) {
  if (h.height < 0)
    return {};
  // Runs can describe many pixels in few bytes; a bitmap far larger than
  // its data could fill is a damaged one.
  if (h.width * h.height > static_cast<std::int64_t>(bits.size() + 1) * 4096)
    return {};
  QImage image(static_cast<int>(h.width), static_cast<int>(h.height), QImage::Format_ARGB32);
  if (image.isNull())
    return {};
  image.fill(Qt::transparent); // pixels the runs skip stay unpainted
  const bool four = h.compression == bi_rle4;
  std::int64_t x = 0, y = 0;
  // Pixels outside the bitmap are dropped but x still advances, so a run or jump past the edge
  // cannot write out of bounds. y counts from the bottom row.
  auto put = [&](int index) {
    if (x < h.width && y < h.height)
      reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(h.height - 1 - y)))[x] =
          table[static_cast<std::size_t>(index) % table.size()];
    ++x;
  };
  std::size_t i = 0;
  const std::size_t n = bits.size();
  const unsigned char *p = bits.data();
  while (i + 1 < n && y < h.height) {
    const int count = p[i], value = p[i + 1];
    i += 2;
    // A non-zero count repeats the next byte; at 4 bits its halves alternate, so count 3 with
    // value 0x5A paints 5, 10, 5. A zero count is an escape: 0 ends the row, 1 the bitmap, 2 moves
    // right and up, and larger values announce that many literal pixels.
    if (count > 0) {
      for (int k = 0; k < count && x < h.width; ++k)
        put(four ? (k & 1 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 1 >= n)
        break;
      x += p[i], y += p[i + 1];
      i += 2;
    } else {
      const std::size_t bytes = four ? (static_cast<std::size_t>(value) + 1) / 2 : value;
      if (i + bytes > n)
        break;
      for (int k = 0; k < value; ++k)
        put(four ? (k & 1 ? p[i + k / 2] & 15 : p[i + k / 2] >> 4) : p[i + k]);
      // Literal data is padded to an even length: 5 pixels at 4 bits fill 3 bytes and advance i by
      // 4.
      i += (bytes + 1) & ~std::size_t{1};
    }
  }
  return image;
}

// The bytes are wrapped without copying, so they must stay alive until read returns. The size is
// asked for before decoding, which keeps an oversized picture from being decoded at all.
QImage embedded(Bytes bits) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bits.data()),
                                            static_cast<qsizetype>(bits.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > maxpictureside || size.height() > maxpictureside ||
      static_cast<std::int64_t>(size.width()) * size.height() > maxpicturepixels)
    return {};
  return reader.read();
}

} // namespace

QImage decodedib(Bytes info, Bytes bits, bool palindices, bool withalpha) {
  Header h;
  if (!readheader(info, palindices, h) || !info.has(0, h.headersize + h.tablesize))
    return {};
  const std::int64_t rows = h.height < 0 ? -h.height : h.height;
  // The sides are tested before their product, and all of it before any pixel memory is allocated.
  if (h.width > maxpictureside || rows > maxpictureside || h.width * rows > maxpicturepixels)
    return {};
  const std::vector<QRgb> table = colourtable(info, h);
  switch (h.compression) {
  case bi_rgb:
  case bi_bitfields:
  case bi_alphabitfields:
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
      return {};
    if (h.hasmasks && h.bits != 16 && h.bits != 32)
      return {};
    return uncompressed(h, table, bits, withalpha);
  case bi_rle8:
  case bi_rle4:
    if (h.bits != (h.compression == bi_rle8 ? 8 : 4))
      return {};
    return runlength(h, table, bits);
  case bi_jpeg:
  case bi_png:
    return embedded(bits);
  default:
    return {};
  }
}

QImage decodepackeddib(Bytes packed, bool palindices) {
  Header h;
  if (!readheader(packed, palindices, h))
    return {};
  // The table ends where the pixels begin: a 40-byte header with 256 four-byte colours puts them
  // at 1064. The test below keeps the subtraction from wrapping when the block is shorter.
  const std::uint64_t at = h.headersize + h.tablesize;
  if (!packed.has(at, 0))
    return {};
  return decodedib(packed.part(0, at), packed.part(at, packed.size() - at), palindices);
}

} // namespace metafile
