// Device-independent bitmaps as metafiles embed them: a BITMAPINFO header
// with its colour table, and the pixel bits, each checked against the bytes
// the record holds.
#pragma once

#include <QImage>

#include "platform/picture/metafile/bytes.h"

namespace metafile {

// Decodes a bitmap whose header and colour table are info and whose pixels
// are bits. A colour table of palette indices (palindices) shows as grey
// levels, there being no palette to look them up in. Nothing (a null
// image) for a damaged or oversized bitmap. withalpha keeps the fourth byte
// of 32-bit pixels as premultiplied alpha, as an alpha blend wants it.
QImage decodedib(Bytes info, Bytes bits, bool palindices = false, bool withalpha = false);

// The same for a packed bitmap: header, colour table and bits in one block.
QImage decodepackeddib(Bytes packed, bool palindices = false);

} // namespace metafile
