// HEIC, HEIF and AVIF pictures through libheif (HEVC by libde265, AV1 by
// dav1d or aom).
#pragma once

#include <QImage>

class PictureFile;

// Decodes the primary image of the HEIF file (picturefile.h), turned and
// mirrored as the file says. A picture with transparency comes back as
// Format_ARGB32 (premultiplied when the file stores it so), one without as
// Format_RGB32; deeper colour is brought down to 8 bits. libheif tells the
// kind from the content, so a .heic holding AV1 decodes too. Raises the
// picture file errors of picturefile.h, the size limit checked on the sizes
// the file declares before anything is decoded.
QImage decodeheif(const PictureFile &file);

// The smallest thumbnail the file carries that covers box and has the
// picture's proportions, decoded and turned as the file says; a null image
// when there is none or it will not decode.
QImage decodeheifpreview(const PictureFile &file, QSize box);
