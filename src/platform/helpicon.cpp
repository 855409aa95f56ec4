/*
 * Paints the icon in layers on a transparent 64 by 64 pixmap, later shapes covering earlier ones.
 */
#include "platform/helpicon.h"

#include <QPainter>
#include <QPixmap>

QIcon helpicon() {
  // A blue book with a white question mark.
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 50, 110), 2));
  p.setBrush(QColor(40, 90, 190));
  p.drawRoundedRect(QRectF(10, 6, 44, 52), 5, 5);
  p.setBrush(QColor(240, 236, 220));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(14, 50, 38, 5));
  QFont f(QStringLiteral("IPAPGothic"));
  f.setPixelSize(36);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // The text box ends at y = 4 + 46 = 50, where the pale strip begins, so the mark is centred
  // above it.
  p.drawText(QRectF(10, 4, 44, 46), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(pixmap);
}
