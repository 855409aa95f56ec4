/*
 * Takes the colour profile of a PNG or BMP straight from the file's bytes, at offsets worked out
 * from its headers. The PNG side walks the chunks up to the picture data and either inflates a
 * stored profile or builds one from gamma and primaries; the BMP side copies a block its header
 * points to. Both end in an empty array when nothing usable turns up, and the two outer functions
 * turn a raised AppError into that same result.
 */
#include "platform/picture/qtreaders/embeddedprofile.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <zlib.h>

#include "platform/picture/colour/colourprofile.h"
#include "platform/picture/picturefile.h"

namespace {
// Beyond any real profile (camera and printer profiles stay under a few
// megabytes); a bound on what a damaged or hostile file makes us hold.
constexpr std::int64_t maxprofilebytes = std::int64_t{8} << 20;

// The count comes from the file, so it is checked before anything is allocated. A short read gives
// an empty array, never a partly filled one.
QByteArray readbytes(const PictureFile &file, std::int64_t offset, std::int64_t count) {
  if (offset < 0 || count <= 0 || count > maxprofilebytes)
    return {};
  QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
  try {
    if (file.read(bytes.data(), static_cast<std::size_t>(count), offset) !=
        static_cast<std::size_t>(count))
      return {};
  } catch (const AppError &) {
    return {};
  }
  return bytes;
}

QByteArray inflated(const QByteArray &deflated) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK)
    return {};
  QByteArray out;
  char piece[16384];
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
  z.avail_in = static_cast<uInt>(deflated.size());
  int status = Z_OK;
  // Input used up with room left in piece means the stream was cut short. Only a stream that
  // reached its end is returned, so a truncated profile comes back empty.
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef *>(piece);
    z.avail_out = sizeof piece;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END)
      break;
    out.append(piece, static_cast<qsizetype>(sizeof piece - z.avail_out));
    if (out.size() > maxprofilebytes || (status == Z_OK && z.avail_in == 0 && z.avail_out != 0))
      break;
  }
  inflateEnd(&z);
  return status == Z_STREAM_END ? out : QByteArray();
}

bool srgbprimaried(const Chromaticities &c) {
  const Chromaticities &s = srgbprimaries;
  const double got[8] = {c.rx, c.ry, c.gx, c.gy, c.bx, c.by, c.wx, c.wy};
  const double want[8] = {s.rx, s.ry, s.gx, s.gy, s.bx, s.by, s.wx, s.wy};
  for (int i = 0; i < 8; ++i)
    if (std::abs(got[i] - want[i]) > 0.002)
      return false;
  return true;
}

quint32 be32(const char *p) {
  return qFromBigEndian<quint32>(p);
}
} // namespace

namespace {
QByteArray readpngprofile(const PictureFile &file) {
  char signature[8];
  if (file.read(signature, 8, 0) != 8 || std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) != 0)
    return {};
  std::int64_t at = 8;
  std::optional<double> gamma;
  std::optional<Chromaticities> primaries;
  // The first iCCP or sRGB chunk settles the answer, even over a gAMA already read, and a broken
  // iCCP does not fall back to gamma. gAMA and cHRM are only gathered here and weighed after the
  // loop.
  for (int chunks = 0; chunks < 1000; ++chunks) {
    char head[8];
    if (file.read(head, 8, at) != 8)
      return {};
    const std::int64_t length = be32(head);
    const std::string_view type(head + 4, 4);
    if (type == "IDAT" || type == "IEND" || length > 0x7FFFFFFF)
      break;
    if (type == "iCCP") {
      // A name of 1 to 79 bytes and its NUL, the method (0, deflate), the profile.
      const QByteArray body = readbytes(file, at + 8, length);
      const qsizetype nul = body.indexOf('\0');
      if (nul < 1 || nul > 79 || nul + 2 > body.size() || body[nul + 1] != 0)
        return {};
      return inflated(body.mid(nul + 2));
    }
    if (type == "sRGB")
      return {};
    if (type == "gAMA" && length == 4) {
      char v[4];
      // The file stores the inverse times 100000: 45455 gives 2.2. Zero is skipped, as it would
      // divide by zero.
      if (file.read(v, 4, at + 8) == 4 && be32(v) > 0)
        gamma = 100000.0 / be32(v);
    }
    if (type == "cHRM" && length == 32) {
      char v[32];
      if (file.read(v, 32, at + 8) == 32) {
        double c[8];
        for (int i = 0; i < 8; ++i)
          c[i] = be32(v + 4 * i) / 100000.0;
        // Stored white first, then red, green, blue.
        primaries = Chromaticities{c[2], c[3], c[4], c[5], c[6], c[7], c[0], c[1]};
      }
    }
    // Length, type and checksum take four bytes each around the data: a 13-byte IHDR at 8 puts the
    // next chunk at 33.
    at += 12 + length;
  }
  if (!gamma || *gamma < 0.1 || *gamma > 10)
    return {};
  // ImageMagick and others mark sRGB so.
  if (std::abs(*gamma - 2.2) < 0.05 && (!primaries || srgbprimaried(*primaries)))
    return {};
  return rgbprofile(primaries.value_or(srgbprimaries), {ToneCurve::power, *gamma});
}

QByteArray readbmpprofile(const PictureFile &file) {
  constexpr std::int64_t fileheader = 14, v5header = 124;
  char head[fileheader + v5header];
  // All 138 bytes must be there, so a BMP with a shorter header and little data ends here too.
  if (file.read(head, sizeof head, 0) != sizeof head || std::memcmp(head, "BM", 2) != 0 ||
      qFromLittleEndian<quint32>(head + 14) < v5header)
    return {};
  const char *v5 = head + fileheader;
  if (std::memcmp(v5 + 56, "DEBM", 4) != 0) // 'MBED', little-endian
    return {};
  // The profile's offset counts from the start of the V5 header.
  return readbytes(file, fileheader + qFromLittleEndian<quint32>(v5 + 112),
                   qFromLittleEndian<quint32>(v5 + 116));
}
} // namespace

// A profile that cannot be read is no reason to refuse the picture.
QByteArray pngprofile(const PictureFile &file) {
  try {
    return readpngprofile(file);
  } catch (const AppError &) {
    return {};
  }
}

QByteArray bmpprofile(const PictureFile &file) {
  try {
    return readbmpprofile(file);
  } catch (const AppError &) {
    return {};
  }
}
