#include "forms/revealscreen.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <chrono>

#include "core/fit.h"
#include "core/sld0.h"
#include "forms/formstyle.h"
#include "platform/picturememory.h"

namespace {
// The off-screen bitmap was 1280×1024 when screens were that size; it is at
// least the screen now, so a picture the size of the screen is never cut.
QSize offscreensize(const QWidget *window) {
  const QScreen *screen = window->screen();
  const QSize device = screen ? screen->geometry().size() * window->devicePixelRatioF() : QSize();
  return device.expandedTo(QSize(1280, 1024));
}
} // namespace

RevealScreen::RevealScreen(QWidget *window) : window_(window) {}

void RevealScreen::create() {
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

QSize RevealScreen::limit() const {
  return offscreensize(window_);
}

QRect RevealScreen::logical(const QRect &device) const {
  const qreal ratio = window_->devicePixelRatioF();
  return QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                device.height() / ratio)
      .toAlignedRect();
}

QSize RevealScreen::fitarea(int topoffset) const {
  if (!fitpictures)
    return QSize();
  const qreal ratio = window_->devicePixelRatioF();
  const QSize device = window_->size() * ratio;
  const FitSize area = showarea(device.width(), device.height(), qRound(topoffset * ratio));
  return QSize(area.width, area.height);
}

void RevealScreen::fill() {
  // Between frames only the last picture needs clearing: repainting the
  // whole screen would hold up the reveal clock for several ticks.
  const QColor background = bgcolour();
  if (background != filled_) {
    backing_.fill(background);
    filled_ = background;
    window_->update();
  } else if (!painted_.isEmpty()) {
    QPainter(&backing_).fillRect(painted_, background);
    window_->update(logical(painted_));
  }
  painted_ = QRect();
}

void RevealScreen::prepare(const PictureRegion &picture) {
  // Tiles are copied straight from the picture; one that can be seen through
  // is laid on the background first, as the screen would show it.
  picture_ = picture.image;
  if (picture_.hasAlphaChannel()) {
    QImage flat(picture_.size(), QImage::Format_RGB32);
    flat.fill(bgcolour());
    QPainter(&flat).drawImage(0, 0, picture_);
    picture_ = flat;
  }
  std::uniform_int_distribution<int> pattern(1, 3);
  reveal_.start(picture.natural.width(), picture.natural.height(), pattern(random_));
}

void RevealScreen::tick(int topoffset) {
  tiles_.clear();
  const bool finished = reveal_.step(tiles_);
  if (!tiles_.empty()) {
    // Placed by the window's size now, in device pixels: the picture is
    // copied one to one.
    // topoffset is the caption bar's height in the window's units: it grows
    // with the bar on a scaled screen.
    const Offsets at =
        revealoffsets(backing_.width(), backing_.height(), reveal_.picw(), reveal_.pich(),
                      qRound(topoffset * window_->devicePixelRatioF()));
    const QRect bitmap = QRect(QPoint(0, 0), limit()) & picture_.rect();
    QPainter painter(&backing_);
    QRect dirty;
    for (const Tile &t : tiles_) {
      const QRect source(t.source.left, t.source.top, t.source.width(), t.source.height());
      const QRect target = source.translated(at.a, at.b);
      const QRect inside = source & bitmap;
      if (inside != source)
        painter.fillRect(target, bgcolour()); // beyond the off-screen bitmap
      if (!inside.isEmpty())
        painter.drawImage(inside.topLeft() + QPoint(at.a, at.b), picture_, inside);
      dirty |= target;
    }
    painter.end();
    painted_ |= dirty & backing_.rect();
    window_->update(logical(dirty));
  }
  if (finished)
    picture_ = QImage();
}

void RevealScreen::resized() {
  const QSize device = window_->size() * window_->devicePixelRatioF();
  if (backing_.size() == device)
    return;
  QImage grown = newpicture(device.width(), device.height(), QImage::Format_RGB32);
  grown.fill(bgcolour());
  QPainter(&grown).drawImage(0, 0, backing_);
  backing_ = grown;
  painted_ &= backing_.rect();
  if (bgcolour() != filled_)
    filled_ = QColor(); // two colours now: the next fill covers everything
}

void RevealScreen::paint(QPaintEvent *event) {
  QPainter painter(window_);
  const qreal ratio = window_->devicePixelRatioF();
  const QRect r = event->rect();
  painter.drawImage(r, backing_,
                    QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}
