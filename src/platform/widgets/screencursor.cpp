/*
 * Changes the override cursor already in place instead of stacking another; the arrow takes off
 * every one on the stack, whoever set it.
 */
#include "platform/widgets/screencursor.h"

#include <QCursor>
#include <QGuiApplication>

void setscreencursor(Qt::CursorShape shape) {
  if (shape == Qt::ArrowCursor) {
    while (QGuiApplication::overrideCursor())
      QGuiApplication::restoreOverrideCursor();
  } else if (QGuiApplication::overrideCursor()) {
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(shape));
  }
}
