/*
 * Shows, raises and activates a window; a null pointer is ignored.
 */
#include "showwindow.h"

#include <QWidget>

void showwindow(QWidget *window) {
  if (!window)
    return;
  window->show();
  window->raise();
  window->activateWindow();
}
