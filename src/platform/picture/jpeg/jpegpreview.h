// The smaller copies of a photo that cameras store in the same JPEG file:
// the EXIF thumbnail (usually 160×120) and, in the Multi-Picture Format's
// second image, a larger preview (often 1616×1080 or larger). A list page
// made from those reads a few hundred kilobytes instead of decoding 24
// million pixels.
#pragma once

#include <QByteArray>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

struct JpegPreview {
  std::int64_t offset = 0; // in the file
  std::int64_t length = 0;
  QSize stored; // as its frame header declares it
};

struct JpegLayout {
  QSize stored;        // the picture's own frame size
  int orientation = 1; // the EXIF turn, shared by its previews
  std::vector<JpegPreview> previews;
  QByteArray profile; // the picture's colour profile (jpegprofile.h), its previews' too
};

// Reads the markers in front of the picture data of the JPEG open on fd: the
// frame's size, the EXIF orientation and where the previews lie (their
// frame sizes read from their own headers) and its colour profile. Nothing when the file is not
// a JPEG with its frame header within the first 256 KiB.
std::optional<JpegLayout> readjpeglayout(int fd);

// The smallest preview that still covers box when turned upright and that
// has the picture's own proportions (within 1 %): one of another shape is
// letterboxed, cropped or turned, so it is not the same picture.
std::optional<JpegPreview> pickpreview(const JpegLayout &layout, QSize box);

// The preview's JPEG bytes (fewer if the file is shorter than it says).
std::vector<unsigned char> readpreview(int fd, const JpegPreview &preview);
