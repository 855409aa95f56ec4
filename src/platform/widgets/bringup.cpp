/*
 * Clears only the minimised flag, then shows, raises and activates; null does nothing.
 */
#include "platform/widgets/bringup.h"

#include <QWidget>

void bringup(QWidget *window) {
  if (!window)
    return;
  if (window->isMinimized())
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}
