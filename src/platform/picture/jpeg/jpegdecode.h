// JPEG pictures through libjpeg-turbo, turned upright by their EXIF
// orientation.
#pragma once

#include <QImage>
#include <string>

// Decodes the JPEG file at nativepath at 1/scaledenom of its size (1, 2, 4 or
// 8) with libjpeg's DCT scaling (at 1/8 by the DC pass of jpegdc.h), so a
// thumbnail never pays for the full picture. Colour comes back as
// Format_RGB32, grayscale as Format_Grayscale8. A file cut short shows what
// was decoded, as photo viewers do. Raises the picture file errors of
// picturefile.h.
QImage decodejpeg(const std::string &nativepath, int scaledenom);

// Decodes only the top-left part of the upright JPEG at full scale that fits
// in limit: other columns are cropped away inside libjpeg, rows above are
// skipped and decoding stops after the last row needed. The upright
// picture's whole size goes to natural.
QImage decodejpegregion(const std::string &nativepath, QSize limit, QSize &natural);

// The whole upright JPEG, shrunk to fit area when it is larger (never
// enlarged): decoded at the smallest of libjpeg's eighths that still covers
// the fitted size, then smoothly scaled to it. The upright picture's whole
// size goes to natural.
QImage decodejpegfitted(const std::string &nativepath, QSize area, QSize &natural);

// The camera's own preview stored in the file (jpegpreview.h) when one covers
// box upright with the picture's proportions, decoded at the smallest of
// libjpeg's eighths that still covers box and turned upright as the picture
// is; a null image when there is none or it will not decode. Raises only when
// the file cannot be opened.
QImage decodejpegpreview(const std::string &nativepath, QSize box);
