/*
 * Stacks two arrow buttons in one widget and passes their clicks on as its own upClick and
 * downClick signals.
 */
#include "spinbutton.h"

#include <QToolButton>

namespace {
QToolButton *arrow(QWidget *parent, Qt::ArrowType type) {
  auto *b = new QToolButton(parent);
  b->setArrowType(type);
  // A held arrow sends clicked again and again, first after 400 ms, then every 100 ms.
  b->setAutoRepeat(true);
  b->setAutoRepeatDelay(400);
  b->setAutoRepeatInterval(100);
  b->setFocusPolicy(Qt::NoFocus);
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
  // The lower arrow takes the odd pixel: a height of 25 splits into 12 and 13.
  down_->setGeometry(0, half, width(), height() - half);
}
