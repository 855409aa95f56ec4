#include "platform/widgets/revealscreen.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>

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

RevealScreen::RevealScreen(QWidget *window) : window_(window), frames_(new QTimer(window)) {
  frames_->setTimerType(Qt::PreciseTimer);
  frames_->setSingleShot(true);
  QObject::connect(frames_, &QTimer::timeout, window, [this] { nextframe(); });
}

void RevealScreen::create() {
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RevealScreen::release() {
  frames_->stop();
  painter_.release();
}

QSize RevealScreen::limit() const {
  return offscreensize(window_);
}

QSize RevealScreen::fitarea(int topoffset) const {
  if (!fitpictures)
    return QSize();
  const FitSize area = showarea(window_->width(), window_->height(), topoffset);
  return effectfitarea(QSize(area.width, area.height) * window_->devicePixelRatioF(),
                       showtransition);
}

void RevealScreen::fill() {
  frames_->stop();
  const QRegion changed = painter_.fill(bgcolour());
  if (!changed.isEmpty())
    window_->update(changed);
}

void RevealScreen::prepare(const PictureRegion &picture, int topoffset, int pattern) {
  frames_->stop();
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

void RevealScreen::change(const PictureRegion &picture, int topoffset, EffectPlan plan,
                          qint64 late) {
  plan.seed = static_cast<std::uint32_t>(random_());
  // The effect is placed once, by the window's size now: a window not yet
  // shown has had no resize event.
  resized();
  painter_.change(picture, topoffset, fitpictures, plan, limit());
  since_.start();
  late_ = std::max<qint64>(late, 0);
  first_ = true; // the change itself is drawn at once
  nextframe();
}

void RevealScreen::effectat(qint64 ms) {
  const QRegion changed = painter_.effectat(ms);
  if (!changed.isEmpty())
    window_->update(changed);
}

void RevealScreen::nextframe() {
  const QScreen *screen = window_->screen();
  const double rate = screen && screen->refreshRate() >= 20 ? screen->refreshRate() : 60;
  const double period = 1000 / rate;
  const auto now = [this] { return double(since_.nsecsElapsed()) / 1e6 + double(late_); };
  const double at = now();
  const FrameTurn turn = first_ ? pace_.first(at, period) : pace_.woken(at, period);
  first_ = false;
  if (turn.wait > 0) {
    frames_->start(int(std::lround(turn.wait)));
    return;
  }
  const QRegion changed = painter_.effectat(std::llround(double(turn.refresh) * period));
  // Painted at once: the frame is on its way to the screen when what it
  // took is measured.
  if (!changed.isEmpty())
    window_->repaint(changed);
  pace_.took(now() - at);
  if (painter_.running())
    frames_->start(std::max(0, int(std::lround(pace_.nextbegin(period) - now()))));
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
