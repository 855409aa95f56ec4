// The colour profile of a JPEG, from the markers in front of its picture.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <vector>

struct JpegMarker {
  int marker; // 0xE1 for APP1 …
  const unsigned char *data;
  std::size_t length;
};

// The ICC profile the APP2 "ICC_PROFILE" markers carry, joined in their
// numbered order as libjpeg-turbo's jpeg_read_icc_profile joins them (none
// when one is missing, repeated or numbered inconsistently); without one,
// Adobe RGB when the EXIF block says "uncalibrated" colour with the "R03"
// (Adobe RGB) interoperability index, as cameras set to Adobe RGB do.
// Empty otherwise: sRGB.
QByteArray jpegprofile(const std::vector<JpegMarker> &markers);
