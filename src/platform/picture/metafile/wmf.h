// Windows metafiles of 16-bit records: the optional placeable header, the
// plain header, and the playing of their records on the device-context
// model EMF uses.
#pragma once

#include <QPainter>
#include <QRectF>
#include <optional>

#include "platform/picture/metafile/bytes.h"

namespace metafile {

struct WmfHeader {
  bool placeable = false;
  QRectF window;  // the logical rectangle mapped onto the output
  QSizeF natural; // in pixels at 96 dpi
  std::uint64_t recordsat = 0;
  std::uint32_t objects = 0;
};

// The headers, when file starts with plausible ones. A file without the
// placeable header takes its window, and its natural size in pixels, from
// its first window extent.
std::optional<WmfHeader> readwmfheader(Bytes file);

void playwmf(Bytes file, const WmfHeader &header, QPainter &painter, const QRectF &output);

} // namespace metafile
