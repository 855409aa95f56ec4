#include "platform/widgets/spinbutton.h"

#include <QApplication>
#include <QToolButton>

namespace {
QToolButton *arrow(QWidget *parent, Qt::ArrowType type) {
  auto *b = new QToolButton(parent);
  b->setArrowType(type);
  b->setAutoRepeat(true);
  b->setAutoRepeatDelay(400);
  b->setAutoRepeatInterval(100);
  b->setFocusPolicy(Qt::NoFocus);
  // The arrows are drawn in the text colour, which a form may have made
  // white on its own background; on the button face they keep the usual one.
  QPalette p = b->palette();
  for (auto role : {QPalette::WindowText, QPalette::ButtonText})
    p.setColor(role, QApplication::palette(b).color(role));
  b->setPalette(p);
  return b;
}
} // namespace

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent), up_(arrow(this, Qt::UpArrow)), down_(arrow(this, Qt::DownArrow)) {
  up_->setAccessibleName(QStringLiteral("▲"));
  down_->setAccessibleName(QStringLiteral("▼"));
  connect(up_, &QToolButton::clicked, this, &SpinButton::upClick);
  connect(down_, &QToolButton::clicked, this, &SpinButton::downClick);
}

void SpinButton::resizeEvent(QResizeEvent *) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}
