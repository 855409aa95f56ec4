#include "platform/widgets/formstyle.h"

#include <QWidget>

#include "platform/system/appsetup.h"

QFont formfont(int pixels, const char *family, bool bold) {
  QFont f(installedfamily(QString::fromUtf8(family)));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void setcolour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
  QPalette p = widget->palette();
  p.setColor(role, colour);
  widget->setPalette(p);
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
    p->setAutoFillBackground(true);
  }
  return p;
}

void hint(QWidget *widget, const char *text) {
  const QString t = QString::fromUtf8(text);
  widget->setToolTip(t);
  if (widget->accessibleName().isEmpty())
    widget->setAccessibleName(t);
}
