/*
 * Gathers the numbered ICC pieces into one profile and, if that yields nothing, looks in the EXIF
 * block for the Adobe RGB signs. The markers' data must stay alive during the call; the result
 * holds its own copy.
 */
#include "platform/picture/jpeg/jpegprofile.h"

#include <cstring>

#include "platform/picture/colour/colourprofile.h"
#include "platform/picture/jpeg/tiffblock.h"

namespace {
constexpr std::size_t iccheader = 14; // "ICC_PROFILE\0", its number, how many

QByteArray joinedicc(const std::vector<JpegMarker> &markers) {
  std::vector<const JpegMarker *> parts;
  for (const JpegMarker &m : markers) {
    if (m.marker != 0xE2 || m.length < iccheader || std::memcmp(m.data, "ICC_PROFILE", 12) != 0)
      continue;
    const unsigned number = m.data[12], count = m.data[13];
    // The first piece sets the slot count and later ones must agree, so pieces arriving as 2, 1, 3
    // still fill slots 1, 0, 2.
    if (count == 0 || (!parts.empty() && parts.size() != count) || number == 0 || number > count)
      return {};
    parts.resize(count, nullptr);
    if (parts[number - 1])
      return {};
    parts[number - 1] = &m;
  }
  QByteArray icc;
  for (const JpegMarker *m : parts) {
    if (!m)
      return {};
    icc.append(reinterpret_cast<const char *>(m->data + iccheader),
               static_cast<qsizetype>(m->length - iccheader));
  }
  return icc;
}

bool exifadobergb(const std::vector<JpegMarker> &markers) {
  for (const JpegMarker &m : markers) {
    if (m.marker != 0xE1 || m.length < 6 || std::memcmp(m.data, "Exif\0\0", 6) != 0)
      continue;
    const Tiff tiff(m.data + 6, m.length - 6);
    if (!tiff.valid())
      return false;
    const auto exif = tiff.tag(tiff.u32(4), 0x8769);
    if (!exif || tiff.tag(*exif, 0xA001, true) != 0xFFFF) // ColorSpace: uncalibrated
      return false;
    const auto interop = tiff.tag(*exif, 0xA005);
    const auto index = interop ? tiff.valueat(*interop, 0x0001) : std::nullopt;
    // The index is an offset from the TIFF header, so it is checked against the block without its
    // six-byte prefix.
    return index && *index + 4 <= m.length - 6 && std::memcmp(tiff.data() + *index, "R03", 3) == 0;
  }
  return false;
}
} // namespace

QByteArray jpegprofile(const std::vector<JpegMarker> &markers) {
  QByteArray icc = joinedicc(markers);
  // A broken set of pieces also comes back empty and so reaches this check.
  if (icc.isEmpty() && exifadobergb(markers))
    icc = adobergbprofile();
  return icc;
}
