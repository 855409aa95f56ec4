#include "platform/show/revealscreen.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <chrono>

#include "core/fit.h"
#include "core/sld0.h"
#include "platform/picture/picturememory.h"
#include "platform/widgets/formstyle.h"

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
  // Between frames only the last picture needs clearing: repainting the
  // whole screen would hold up the reveal clock for several ticks.
  const QColor background = bgcolour();
  if (background != filled_) {
    backing_.fill(background);
    filled_ = background;
    window_->update();
  } else if (!painted_.isEmpty()) {
    QPainter(&backing_).fillRect(painted_, background);
    window_->update(painted_);
  }
  painted_ = QRect();
}

void RevealScreen::prepare(const PictureRegion &picture, int topoffset, int pattern) {
  // Tiles are copied straight from the picture; one that can be seen through
  // is laid on the background first, as the screen would show it.
  picture_ = picture.image;
  if (picture_.hasAlphaChannel()) {
    QImage flat(picture_.size(), QImage::Format_RGB32);
    flat.fill(bgcolour());
    QPainter(&flat).drawImage(0, 0, picture_);
    picture_ = flat;
  }
  // A picture pixel is one unit of the window, as the controls' are. One
  // shrunk to fit was decoded with the screen's pixels for sharpness: it
  // covers the fitting size in units.
  QSize shown = picture.natural;
  if (fitpictures) {
    const FitSize area = showarea(window_->width(), window_->height(), topoffset);
    const FitSize f = fitsize(shown.width(), shown.height(), area.width, area.height);
    shown = QSize(f.width, f.height);
  }
  picture_.setDevicePixelRatio(shown.width() > 0 ? qreal(picture.natural.width()) / shown.width()
                                                 : 1.0);
  std::uniform_int_distribution<int> dice(1, 3);
  reveal_.start(shown.width(), shown.height(), pattern ? pattern : dice(random_));
}

void RevealScreen::tick(int topoffset) {
  // No tick starts while one runs (an error box inside would run the event
  // loop). A flag rather than stopping the timer keeps the clock on its
  // 10 ms beat instead of 10 ms plus the tick.
  if (ticking_)
    return;
  ticking_ = true;
  revealtiles(topoffset);
  ticking_ = false;
}

void RevealScreen::revealtiles(int topoffset) {
  tiles_.clear();
  const bool finished = reveal_.step(tiles_);
  if (!tiles_.empty()) {
    // Placed by the window's size now, all in the window's units: on a
    // scaled screen the tiles, offsets and topoffset grow with the caption
    // bar, and the picture is drawn with the screen's pixels.
    const Offsets at = revealoffsets(window_->width(), window_->height(), reveal_.picw(),
                                     reveal_.pich(), topoffset);
    const qreal pixels = picture_.devicePixelRatio();
    const QRect bitmap = QRect(QPoint(0, 0), limit()) &
                         QRect(QPoint(0, 0), picture_.deviceIndependentSize().toSize());
    QPainter painter(&backing_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The tiles themselves, not the rectangle around them: a spiral's ring
    // or the centre-out frame would otherwise repaint and send the whole
    // picture to the screen on every tick.
    QRegion dirty;
    for (const Tile &t : tiles_) {
      const QRect source(t.source.left, t.source.top, t.source.width(), t.source.height());
      const QRect target = source.translated(at.a, at.b);
      const QRect inside = source & bitmap;
      if (inside != source)
        painter.fillRect(target, bgcolour()); // beyond the off-screen bitmap
      if (!inside.isEmpty())
        painter.drawImage(QRectF(inside.translated(at.a, at.b)), picture_,
                          QRectF(inside.x() * pixels, inside.y() * pixels, inside.width() * pixels,
                                 inside.height() * pixels));
      dirty += target;
    }
    painter.end();
    // A margin for the pixels a scaled tile's smooth edge reaches.
    painted_ |= dirty.boundingRect().adjusted(-1, -1, 1, 1) & window_->rect();
    window_->update(dirty);
  }
  if (finished)
    picture_ = QImage();
}

void RevealScreen::resized() {
  const qreal ratio = window_->devicePixelRatioF();
  const QSize device = window_->size() * ratio;
  if (backing_.size() == device && backing_.devicePixelRatio() == ratio)
    return;
  QImage grown = newpicture(device.width(), device.height(), QImage::Format_RGB32);
  grown.setDevicePixelRatio(ratio);
  grown.fill(bgcolour());
  QPainter(&grown).drawImage(0, 0, backing_);
  backing_ = grown;
  painted_ &= window_->rect();
  if (bgcolour() != filled_)
    filled_ = QColor(); // two colours now: the next fill covers everything
}

void RevealScreen::paint(QPaintEvent *event) {
  QPainter painter(window_);
  const qreal ratio = backing_.devicePixelRatio();
  // Each rectangle of the region: a tick's tiles lie scattered (a spiral's
  // ring), and the rectangle around them would copy the whole picture.
  for (const QRect &r : event->region())
    painter.drawImage(r, backing_,
                      QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}
