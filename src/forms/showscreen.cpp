#include "forms/showscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "forms/forms.h"
#include "forms/sld1.h"

QString chosenscreen;

QScreen *showscreen() {
  if (!chosenscreen.isEmpty()) {
    for (QScreen *screen : QGuiApplication::screens())
      if (screen->name() == chosenscreen)
        return screen;
  }
  if (Form1) {
    if (QScreen *screen = static_cast<QWidget *>(Form1)->screen())
      return screen;
  }
  return QGuiApplication::primaryScreen();
}

void placeonshowscreen(QWidget *show) {
  QScreen *target = showscreen();
  if (!target || show->isVisible())
    return;
  // Full screen covers the screen the window stands on: a window manager
  // fills the monitor under the window, a Wayland compositor the output the
  // window asks for, and without either the window keeps its geometry.
  show->setWindowState(show->windowState() & ~Qt::WindowFullScreen);
  show->setScreen(target);
  show->setGeometry(target->geometry());
  show->setWindowState(show->windowState() | Qt::WindowFullScreen);
}
