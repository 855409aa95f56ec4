#include "platform/show/revealscreen.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <chrono>

#include "core/fit.h"
#include "core/sld0.h"
#include "platform/show/showstyle.h"

namespace {
// The off-screen bitmap was 1280×1024 when screens were that size; it is at
// least the screen now, so a picture the size of the screen is never cut.
QSize offscreensize(const QWidget *window) {
  const QScreen *screen = window->screen();
  const QSize size = screen ? screen->geometry().size() : QSize();
  return size.expandedTo(QSize(1280, 1024));
}
} // namespace

RevealScreen::RevealScreen(QWidget *window) : window_(window) {}

void RevealScreen::create() {
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

QSize RevealScreen::limit() const {
  return offscreensize(window_);
}

QSize RevealScreen::fitarea(int topoffset) const {
  if (!fitpictures)
    return QSize();
  const FitSize area = showarea(window_->width(), window_->height(), topoffset);
  return QSize(area.width, area.height) * window_->devicePixelRatioF();
}

void RevealScreen::fill() {
  const QRegion changed = painter_.fill(bgcolour());
  if (!changed.isEmpty())
    window_->update(changed);
}

void RevealScreen::prepare(const PictureRegion &picture, int topoffset, int pattern) {
  std::uniform_int_distribution<int> dice(1, 3);
  const int chosen = pattern ? pattern : dice(random_);
  painter_.prepare(picture, topoffset, fitpictures, chosen, limit());
}

void RevealScreen::tick(int topoffset) {
  // No tick starts while one runs (an error box inside would run the event
  // loop). A flag rather than stopping the timer keeps the clock on its
  // 10 ms beat instead of 10 ms plus the tick.
  if (ticking_)
    return;
  ticking_ = true;
  const QRegion dirty = painter_.tick(topoffset);
  if (!dirty.isEmpty())
    window_->update(dirty);
  ticking_ = false;
}

void RevealScreen::resized() {
  painter_.resize(window_->size(), window_->devicePixelRatioF(), bgcolour());
}

void RevealScreen::paint(QPaintEvent *event) {
  QPainter painter(window_);
  const QImage &backing = painter_.image();
  const qreal ratio = backing.devicePixelRatio();
  // Each rectangle of the region: a tick's tiles lie scattered (a spiral's
  // ring), and the rectangle around them would copy the whole picture.
  for (const QRect &r : event->region())
    painter.drawImage(r, backing,
                      QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}
