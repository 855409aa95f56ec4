/*
 * Walks the JPEG's marker segments in memory and turns the offsets found in its EXIF and MPF
 * blocks into checked places in the file. readjpeglayout runs first: it reads the head of the
 * file, lists the segments, takes profile and orientation from them and opens each candidate
 * preview just far enough to learn its frame size. Its result then feeds pickpreview, which does
 * no reading, and the chosen preview goes to readpreview on the same file. Reads name their own
 * offset, so the descriptor's position does not matter.
 */
#include "platform/picture/jpeg/jpegpreview.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

#include "platform/picture/jpeg/jpegprofile.h"
#include "platform/picture/jpeg/tiffblock.h"
#include "platform/picture/orientation.h"

namespace {
constexpr std::size_t headbytes = std::size_t{256} * 1024;
constexpr std::size_t previewheadbytes = std::size_t{64} * 1024;

std::vector<unsigned char> readat(int fd, std::int64_t offset, std::size_t size) {
  std::vector<unsigned char> bytes(size);
  std::size_t got = 0;
  while (got < size) {
    // pread may return less than asked, so the loop goes on from got; end of file or an error
    // other than EINTR ends it with the bytes so far.
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, offset + std::int64_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += std::size_t(n);
  }
  bytes.resize(got);
  return bytes;
}

struct Segment {
  int marker;
  std::size_t start; // of the payload, after the length
  std::size_t length;
};

// The marker segments up to the frame header; the frame's size in stored.
std::vector<Segment> segments(const std::vector<unsigned char> &b, QSize &stored) {
  std::vector<Segment> out;
  // On an early return stored keeps its caller's value; a default QSize is invalid, which is how
  // callers see that no frame was found.
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
    return out;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF)
      return out;
    int marker = b[at + 1];
    ++at;
    while (marker == 0xFF && at + 1 < b.size()) // fill bytes
      marker = b[++at];
    ++at;
    if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size())
      return out;
    // These markers stand alone without a length field, so the next marker follows directly.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
      continue;
    // The length counts its own two bytes, so less than 2 is malformed and the payload is length -
    // 2 bytes from at + 2.
    const std::size_t length = std::size_t(b[at] << 8 | b[at + 1]);
    if (length < 2 || at + length > b.size())
      return out;
    // C4, C8 and CC lie in the frame header range but do not start a frame.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && length >= 7) {
      // After the length and one precision byte come height, then width, high byte first: 0F A0 17
      // 70 gives 6000×4000.
      stored = QSize(b[at + 5] << 8 | b[at + 6], b[at + 3] << 8 | b[at + 4]);
      return out;
    }
    out.push_back({marker, at + 2, length - 2});
    at += length;
  }
  return out;
}

bool startswith(const std::vector<unsigned char> &b, const Segment &s, std::string_view magic) {
  return s.length >= magic.size() &&
         std::memcmp(b.data() + s.start, magic.data(), magic.size()) == 0;
}

// Reads a candidate's own frame header; keeps it if it has one.
void addpreview(int fd, std::int64_t offset, std::int64_t length, std::int64_t filesize,
                std::vector<JpegPreview> &out) {
  // Offset 0 would be the main picture itself.
  if (offset <= 0 || length <= 4 || offset + length > filesize)
    return;
  const auto head =
      readat(fd, offset, std::min<std::size_t>(previewheadbytes, std::size_t(length)));
  QSize stored;
  segments(head, stored);
  if (stored.isValid() && !stored.isEmpty())
    out.push_back({offset, length, stored});
}
} // namespace

std::optional<JpegLayout> readjpeglayout(int fd) {
  const auto head = readat(fd, 0, headbytes);
  JpegLayout layout;
  const auto found = segments(head, layout.stored);
  if (!layout.stored.isValid() || layout.stored.isEmpty())
    return std::nullopt;
  // If lseek fails this is -1, and addpreview then refuses every candidate.
  const std::int64_t filesize = ::lseek(fd, 0, SEEK_END);
  std::vector<JpegMarker> markers;
  for (const Segment &s : found)
    markers.push_back({s.marker, head.data() + s.start, s.length});
  layout.profile = jpegprofile(markers);
  for (const Segment &s : found) {
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    if (s.marker == 0xE1 && startswith(head, s, std::string_view("Exif\0\0", 6))) {
      layout.orientation = exiforientation(head.data() + s.start, s.length);
      const Tiff tiff(head.data() + s.start + 6, s.length - 6);
      if (!tiff.valid())
        continue;
      // IFD1 describes the thumbnail: where its JPEG lies in the TIFF block.
      const std::uint32_t ifd1 = tiff.nextifd(tiff.u32(4));
      if (ifd1 == 0)
        continue;
      const auto at = tiff.tag(ifd1, 0x0201), length = tiff.tag(ifd1, 0x0202);
      // Offsets count from the TIFF header, six bytes into the payload: with s.start 6, an offset
      // of 1000 is byte 1012 of the file.
      if (at && length && *at + std::uint64_t(*length) <= s.length - 6)
        addpreview(fd, std::int64_t(s.start + 6 + *at), *length, filesize, layout.previews);
    } else if (s.marker == 0xE2 && startswith(head, s, std::string_view("MPF\0", 4))) {
      const Tiff tiff(head.data() + s.start + 4, s.length - 4);
      if (!tiff.valid())
        continue;
      const std::uint32_t index = tiff.u32(4);
      const auto images = tiff.tag(index, 0xB001), entries = tiff.tag(index, 0xB002);
      if (!images || !entries)
        continue;
      // Offsets count from the MP header, the first image's is 0 (itself).
      const std::int64_t base = std::int64_t(s.start + 4);
      // Entry 0 is the main picture, so the loop starts at 1; the cap keeps a corrupt count from
      // running long.
      for (std::uint32_t i = 1; i < std::min<std::uint32_t>(*images, 16); ++i) {
        // Entries are 16 bytes each: attributes first, size at 4, offset at 8. The mask below
        // drops the flag bits above the type.
        const std::size_t entry = *entries + 16 * std::size_t(i);
        const std::uint32_t type = tiff.u32(entry) & 0xFFFFFF;
        const bool largethumbnail = type == 0x010001 || type == 0x010002;
        if (largethumbnail)
          addpreview(fd, base + tiff.u32(entry + 8), tiff.u32(entry + 4), filesize,
                     layout.previews);
      }
    }
  }
  return layout;
}

std::vector<unsigned char> readpreview(int fd, const JpegPreview &preview) {
  return readat(fd, preview.offset, std::size_t(preview.length));
}

std::optional<JpegPreview> pickpreview(const JpegLayout &layout, QSize box) {
  const QSize want = uprightsize(box, layout.orientation); // in stored terms
  const std::int64_t w = layout.stored.width(), h = layout.stored.height();
  std::optional<JpegPreview> best;
  for (const JpegPreview &p : layout.previews) {
    const std::int64_t pw = p.stored.width(), ph = p.stored.height();
    const bool covers = pw >= want.width() && ph >= want.height();
    // Cross-multiplied to stay in integers. For a 6000×4000 picture, 1616×1080 differs by 16000,
    // and 1600000 is within 6480000; 160×120 differs by 80000, and 8000000 exceeds 720000.
    const bool sameshape = std::abs(pw * h - ph * w) * 100 <= w * ph;
    // A preview as wide as the picture would save nothing; on equal widths the first one found
    // stays.
    if (covers && sameshape && pw < w && (!best || pw < best->stored.width()))
      best = p;
  }
  return best;
}
