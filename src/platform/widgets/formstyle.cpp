/*
 * Makes the fonts, colours and small controls that windows are laid out with at fixed coordinates.
 * Colours go through a widget's palette, and a button's caption colour is set only after its
 * contrast with the button face is measured. The controls belong to the parent they are made with;
 * buttons and labels take their caption as accessible name, which hint then leaves alone.
 */
#include "platform/widgets/formstyle.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/system/appsetup.h"

QFont formfont(int pixels, const char *family, bool bold) {
  QFont f(installedfamily(QString::fromUtf8(family)));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void setcolour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
  // Changes a copy of the widget's own palette, so the other roles keep their colours.
  QPalette p = widget->palette();
  p.setColor(role, colour);
  widget->setPalette(p);
}

namespace {
// The relative luminance of an sRGB colour.
double luminance(const QColor &colour) {
  // Undoes the sRGB curve, since the weights below hold for linear light.
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}
} // namespace

double contrast(const QColor &a, const QColor &b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void captioncolour(QPushButton *button, const QColor &colour) {
  // White on a white face gives 1.05 / 1.05 = 1, under 4.5, so the palette stays as it is; black
  // there gives 21 and is set.
  if (contrast(colour, button->palette().color(QPalette::Button)) >= readablecontrast)
    setcolour(button, QPalette::ButtonText, colour);
}

void showcaptioncolours(QWidget *caption, QWidget *bar) {
  const CaptionColours colours = captioncolours(bgcolour());
  setcolour(caption, QPalette::Base, colours.line);
  setcolour(caption, QPalette::Text, colours.text);
  setcolour(bar, QPalette::Window, colours.bar);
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
  l->adjustSize();
  l->setAccessibleName(caption);
  return l;
}

QLineEdit *edit(QWidget *parent, int x, int y, int w, int h, bool readonly) {
  auto *e = place<QLineEdit>(parent, x, y, w, h);
  e->setReadOnly(readonly);
  return e;
}

QFrame *panel(QWidget *parent, int x, int y, int w, int h, QColor colour) {
  auto *p = place<QFrame>(parent, x, y, w, h);
  p->setFrameStyle(QFrame::Panel | QFrame::Raised);
  if (colour.isValid()) {
    setcolour(p, QPalette::Window, colour);
    // Without this a child widget leaves its Window colour unpainted.
    p->setAutoFillBackground(true);
  }
  return p;
}

void hint(QWidget *widget, const char *text) {
  const QString t = QString::fromUtf8(text);
  widget->setToolTip(t);
  // A name already there stays, so a second hint changes the tooltip alone.
  if (widget->accessibleName().isEmpty())
    widget->setAccessibleName(t);
}
