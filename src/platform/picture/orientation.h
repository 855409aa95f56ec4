// Which way up a photo is to be shown. Cameras and phones store the sensor's
// pixels as they came and record the turn in the EXIF orientation tag (1 to
// 8); the picture is shown upright by applying it.
#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <cstddef>

// The orientation an EXIF block gives (the APP1 payload, starting "Exif\0\0");
// 1 (as stored) when it has none or it is unreadable.
int exiforientation(const unsigned char *exif, std::size_t size);

// Whether the orientation swaps width and height (5 to 8).
bool swapssides(int orientation);

// The upright size of a stored picture.
QSize uprightsize(QSize stored, int orientation);

// Maps the stored picture's coordinates onto the upright picture's.
QTransform uprighttransform(QSize stored, int orientation);

// The part of the stored picture that becomes the given part of the upright
// one.
QRect storedrect(QSize stored, int orientation, const QRect &upright);

// The picture turned upright.
QImage upright(const QImage &stored, int orientation);
