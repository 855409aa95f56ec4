// Enhanced metafiles: the header and the playing of their records, the
// EMF+ records carried in comments among them (emfplus.h).
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "platform/picture/metafile/bytes.h"

namespace metafile {

struct EmfHeader {
  QRectF bounds; // device units, inclusive
  QRectF frame;  // 0.01 mm, inclusive
  QSizeF device; // the reference device in pixels
  QSizeF millimetres;
  std::uint32_t handles = 0;
};

// The header, when file starts with a plausible one.
std::optional<EmfHeader> reademfheader(Bytes file);

// The rectangle of the picture in 0.01 mm: the frame, or the bounds when the
// frame is empty.
QRectF emfpicturerect(const EmfHeader &header);

// Plays every record onto painter, the picture filling output.
void playemf(Bytes file, const EmfHeader &header, QPainter &painter, const QRectF &output);

} // namespace metafile
