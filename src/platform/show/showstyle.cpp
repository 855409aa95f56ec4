/*
 * Supplies the caption bar's font and colours and the show background as Qt values.
 */
#include "platform/show/showstyle.h"

#include <QtMath>

#include "core/sld0.h"
#include "platform/system/appsetup.h"

QColor bgcolour() {
  // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(bgcolor & 0xFF, (bgcolor >> 8) & 0xFF, (bgcolor >> 16) & 0xFF);
}

QFont captionfont(double scale) {
  QFont f(installedfamily(QString::fromUtf8("ＭＳ ゴシック")));
  f.setPixelSize(qRound(27 * scale));
  f.setBold(true);
  return f;
}

CaptionColours captioncolours(const QColor &background) {
  const bool black = background == QColor(Qt::black);
  return black ? CaptionColours{Qt::black, Qt::white, Qt::black}
               : CaptionColours{Qt::white, Qt::blue, background};
}
