// JPEG pictures through libjpeg-turbo, turned upright by their EXIF
// orientation.
#pragma once

#include <QImage>

class PictureFile;

// Each reads the JPEG from file (picturefile.h), raising its errors.

// Decodes the JPEG at 1/scaledenom of its size (1, 2, 4 or
// 8) with libjpeg's DCT scaling (at 1/8 by the DC pass of jpegdc.h), so a
// thumbnail never pays for the full picture. Colour comes back as
// Format_RGB32, grayscale as Format_Grayscale8. A file cut short shows what
// was decoded, as photo viewers do.
QImage decodejpeg(const PictureFile &file, int scaledenom);

// The same at the smallest of 1/8, 1/4 and 1/2 whose stored size still
// covers box, else at full size: a thumbnail's decode.
QImage decodejpegcovering(const PictureFile &file, QSize box);

// Decodes only the top-left part of the upright JPEG at full scale that fits
// in limit: other columns are cropped away inside libjpeg, rows above are
// skipped and decoding stops after the last row needed. The upright
// picture's whole size goes to natural.
QImage decodejpegregion(const PictureFile &file, QSize limit, QSize &natural);

// The whole upright JPEG, shrunk to fit area when it is larger (never
// enlarged): decoded at the smallest of libjpeg's eighths that still covers
// the fitted size, then smoothly scaled to it. The upright picture's whole
// size goes to natural.
QImage decodejpegfitted(const PictureFile &file, QSize area, QSize &natural);

// The camera's own preview stored in the file (jpegpreview.h) when one covers
// box upright with the picture's proportions, decoded at the smallest of
// libjpeg's eighths that still covers box and turned upright as the picture
// is; a null image when there is none or it will not decode.
QImage decodejpegpreview(const PictureFile &file, QSize box);
