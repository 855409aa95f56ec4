/*
 * Small helpers that build the windows' fonts, palettes, buttons and labels, so that a window sets
 * each up in one call.
 */
#include "formstyle.h"

#include <QWidget>

#include "sld0.h"

QFont formfont(int pixels, const char *family, bool bold) {
  QFont f(QString::fromUtf8(family));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void setcolour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
  QPalette p = widget->palette();
  p.setColor(role, colour);
  widget->setPalette(p);
}

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
QColor bgcolour() {
  return QColor(bgcolor & 0xFF, (bgcolor >> 8) & 0xFF, (bgcolor >> 16) & 0xFF);
}

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h) {
  auto *b = place<QPushButton>(parent, x, y, w, h);
  b->setText(caption);
  b->setAccessibleName(caption);
  return b;
}

QLabel *label(QWidget *parent, const QString &caption, int x, int y) {
  auto *l = new QLabel(caption, parent);
  l->move(x, y);
  // Sized after the text is set, so the whole caption fits.
  l->adjustSize();
  l->setAccessibleName(caption);
  return l;
}
