#include "platform/show/showpainter.h"

#include <QPainter>
#include <QtMath>

#include "core/fit.h"
#include "platform/picture/picturememory.h"
#include "platform/show/framemix.h"
#include "platform/show/showstyle.h"

namespace {
// The device pixels a rectangle of units covers.
QRect devicerect(const QRect &units, qreal ratio) {
  return QRectF(units.x() * ratio, units.y() * ratio, units.width() * ratio, units.height() * ratio)
      .toAlignedRect();
}

// An image of the frame's size and ratio in the background, unless it is one.
void makelayer(QImage &layer, const QImage &frame, const QColor &background, bool refill) {
  if (layer.size() != frame.size() || layer.devicePixelRatio() != frame.devicePixelRatio()) {
    layer = newpicture(frame.width(), frame.height(), QImage::Format_RGB32);
    layer.setDevicePixelRatio(frame.devicePixelRatio());
    refill = true;
  }
  if (refill)
    layer.fill(background);
}

void fillregion(QImage &image, const QRegion &region, const QColor &colour) {
  if (region.isEmpty())
    return;
  QPainter painter(&image);
  for (const QRect &r : region)
    painter.fillRect(r, colour);
}
} // namespace

EffectPlan effectplan(Transition transition, std::int64_t intervalms) {
  EffectPlan plan;
  plan.transition = transition;
  plan.fadems = crossfadelength(intervalms);
  plan.motionms = transition == Transition::kenburns ? intervalms : 0;
  return plan;
}

QSize effectfitarea(QSize fitarea, Transition transition) {
  if (!fitarea.isValid() || transition != Transition::kenburns)
    return fitarea;
  return QSize(qCeil(fitarea.width() / kenburnsdepth), qCeil(fitarea.height() / kenburnsdepth));
}

namespace {
// The image at the new size: what it held stays where it was, new room is
// the background.
void grow(QImage &image, QSize device, qreal ratio, const QColor &background) {
  QImage grown = newpicture(device.width(), device.height(), QImage::Format_RGB32);
  grown.setDevicePixelRatio(ratio);
  grown.fill(background);
  QPainter(&grown).drawImage(0, 0, image);
  image = grown;
}
} // namespace

void ShowPainter::resize(QSize units, qreal ratio, const QColor &background) {
  const QSize device = units * ratio;
  units_ = units;
  if (!background_.isValid())
    background_ = background;
  if (frame_.size() == device && frame_.devicePixelRatio() == ratio)
    return;
  grow(frame_, device, ratio, background);
  // An effect under way goes on in the new size.
  if (running_) {
    grow(from_, device, ratio, background);
    grow(to_, device, ratio, background);
    mixarea_ &= QRect(QPoint(0, 0), units_);
  }
  painted_ &= QRect(QPoint(0, 0), units_);
  if (background != filled_)
    filled_ = QColor(); // two colours now: the next fill covers everything
  if (barscale_ > 0)
    drawbar();
}

void ShowPainter::setcaption(const QString &caption) {
  caption_ = caption;
  if (barscale_ > 0)
    drawbar();
}

QRegion ShowPainter::fill(const QColor &background) {
  background_ = background;
  QRegion changed;
  if (background != filled_) {
    frame_.fill(background);
    filled_ = background;
    changed = QRect(QPoint(0, 0), units_);
  } else if (!painted_.isEmpty()) {
    QPainter(&frame_).fillRect(painted_, background);
    changed = painted_;
  }
  painted_ = QRect();
  running_ = false;
  if (barscale_ > 0)
    drawbar();
  return changed;
}

void ShowPainter::prepare(const PictureRegion &picture, int topoffset, bool fit, int pattern,
                          QSize limit) {
  running_ = false;
  const QSize shown = take(picture, topoffset, fit, limit);
  if (!picture_.isNull())
    reveal_.start(shown.width(), shown.height(), pattern);
}

void ShowPainter::release() {
  picture_ = QImage();
  from_ = to_ = QImage();
  frompainted_ = topainted_ = QRect();
  running_ = false;
}

QSize ShowPainter::take(const PictureRegion &picture, int topoffset, bool fit, QSize limit) {
  reveal_.stop();
  picture_ = picture.image;
  limit_ = limit;
  if (picture_.isNull())
    return QSize();
  // Tiles are copied straight from the picture.
  if (picture_.hasAlphaChannel() || picture_.format() != QImage::Format_RGB32) {
    QImage flat(picture_.size(), QImage::Format_RGB32);
    flat.fill(background_);
    QPainter(&flat).drawImage(0, 0, picture_);
    picture_ = flat;
  }
  // A picture pixel is one unit. One shrunk to fit was decoded with the
  // device's pixels for sharpness: it covers the fitting size in units.
  QSize shown = picture.natural;
  if (fit) {
    const FitSize area = showarea(units_.width(), units_.height(), topoffset);
    const FitSize f = fitsize(shown.width(), shown.height(), area.width, area.height);
    shown = QSize(f.width, f.height);
  }
  // Kept beside the picture: setting its devicePixelRatio would copy it.
  pixels_ = shown.width() > 0 ? qreal(picture.natural.width()) / shown.width() : 1.0;
  return shown;
}

void ShowPainter::change(const PictureRegion &picture, int topoffset, bool fit,
                         const EffectPlan &plan, QSize limit) {
  const QSize shown = take(picture, topoffset, fit, limit);
  plan_ = plan;
  // Where the picture stands, as the tiles would place it, and the part of
  // it that shows.
  target_ = QRect();
  source_ = QRectF();
  if (!picture_.isNull()) {
    const Offsets at =
        revealoffsets(units_.width(), units_.height(), shown.width(), shown.height(), topoffset);
    QRect visible(QPoint(0, 0), (QSizeF(picture_.size()) / pixels_).toSize());
    if (limit_.isValid())
      visible &= QRect(QPoint(0, 0), limit_);
    const qreal pixels = pixels_;
    target_ = visible.translated(at.a, at.b);
    source_ = QRectF(visible.x() * pixels, visible.y() * pixels, visible.width() * pixels,
                     visible.height() * pixels);
    path_ = kenburns(qRound(source_.width()), qRound(source_.height()), plan.seed);
  }
  // The frame on screen is what the new one dissolves from; the buffer it
  // takes over still holds an older frame, cleared where that differs from
  // the background outside what the mix covers.
  const bool recolour = layercolour_ != background_;
  const QRect stale = frompainted_;
  std::swap(from_, frame_);
  frompainted_ = painted_;
  const QRect frame(QPoint(0, 0), units_);
  mixarea_ = (frompainted_ | reach()) & frame;
  makelayer(frame_, from_, background_, recolour);
  if (!recolour)
    fillregion(frame_, QRegion(stale) - mixarea_, background_);
  // The new frame's look: the background and the picture, still.
  makelayer(to_, from_, background_, recolour);
  if (!recolour)
    fillregion(to_, QRegion(topainted_) - target_, background_);
  // A moving picture is drawn into it frame by frame.
  if (!picture_.isNull() && !moving()) {
    QPainter painter(&to_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target_), picture_, source_);
  }
  topainted_ = reach() & frame;
  layercolour_ = background_;
  painted_ = mixarea_;
  running_ = fading_ = true;
}

QRegion ShowPainter::effectat(std::int64_t ms) {
  if (!running_)
    return QRegion();
  effectms_ = ms;
  const bool moves = moving();
  const int share = crossfadeshare(ms, plan_.fadems);
  QRegion changed;
  const qreal ratio = frame_.devicePixelRatio();
  if (share < 256 || fading_) {
    if (moves && share > 0 && share < 256)
      drawmoving(to_, ms);
    // The fade's last frame is the new frame alone, the background included.
    mixframes(from_, to_, frame_, devicerect(mixarea_, ratio), share);
    changed = mixarea_;
    fading_ = share < 256;
  }
  if (share == 256) {
    if (moves) {
      drawmoving(frame_, ms);
      changed += reach() & QRect(QPoint(0, 0), units_);
    }
    painted_ = topainted_;
    running_ = moves && ms < plan_.motionms;
  }
  if (barscale_ > 0 && !changed.isEmpty())
    drawbar();
  return changed;
}

QRect ShowPainter::reach() const {
  // A margin for the pixels a scaled picture's smooth edge reaches.
  return target_.isEmpty() ? QRect() : target_.adjusted(-1, -1, 1, 1);
}

bool ShowPainter::moving() const {
  return plan_.transition == Transition::kenburns && !picture_.isNull() && plan_.motionms > 0 &&
         !target_.isEmpty();
}

void ShowPainter::drawmoving(QImage &layer, std::int64_t ms) {
  const ViewRect view = kenburnsat(path_, double(ms) / double(plan_.motionms));
  motion_ = {path_, plan_.motionms, view, ms, motion_.drawn + 1};
  QPainter painter(&layer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(
      QRectF(target_), picture_,
      QRectF(source_.x() + view.left, source_.y() + view.top, view.width, view.height));
}

QRegion ShowPainter::tick(int topoffset) {
  tiles_.clear();
  const bool finished = reveal_.step(tiles_);
  QRegion dirty;
  if (!tiles_.empty()) {
    // Placed by the frame's size now: a window may have been resized.
    const Offsets at =
        revealoffsets(units_.width(), units_.height(), reveal_.picw(), reveal_.pich(), topoffset);
    const qreal pixels = pixels_;
    QRect bitmap(QPoint(0, 0), (QSizeF(picture_.size()) / pixels_).toSize());
    if (limit_.isValid())
      bitmap &= QRect(QPoint(0, 0), limit_);
    QPainter painter(&frame_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The tiles themselves, not the rectangle around them: a spiral's ring
    // or the centre-out frame would otherwise repaint and send the whole
    // picture to the screen on every tick.
    for (const Tile &t : tiles_) {
      const QRect source(t.source.left, t.source.top, t.source.width(), t.source.height());
      const QRect target = source.translated(at.a, at.b);
      const QRect inside = source & bitmap;
      if (inside != source)
        painter.fillRect(target, background_); // beyond the off-screen bitmap
      if (!inside.isEmpty())
        painter.drawImage(QRectF(inside.translated(at.a, at.b)), picture_,
                          QRectF(inside.x() * pixels, inside.y() * pixels, inside.width() * pixels,
                                 inside.height() * pixels));
      dirty += target;
    }
    painter.end();
    // A margin for the pixels a scaled tile's smooth edge reaches.
    painted_ |= dirty.boundingRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), units_);
    if (barscale_ > 0)
      drawbar(); // the bar stands above the picture, as the panel does
  }
  if (finished)
    picture_ = QImage();
  return dirty;
}

QRegion ShowPainter::drawmovie(const QImage &picture, int topoffset) {
  if (picture.isNull())
    return QRegion();
  const Offsets at =
      revealoffsets(units_.width(), units_.height(), picture.width(), picture.height(), topoffset);
  const QRect target(QPoint(at.a, at.b), picture.size());
  QPainter(&frame_).drawImage(target.topLeft(), picture);
  painted_ |= target & QRect(QPoint(0, 0), units_);
  if (barscale_ > 0)
    drawbar();
  return target;
}

void ShowPainter::drawbar() {
  const CaptionColours colours = captioncolours(background_);
  const auto scaled = [this](int size) { return qRound(size * barscale_); };
  QPainter painter(&frame_);
  painter.fillRect(QRect(0, 0, units_.width(), scaled(captionbarheight)), colours.bar);
  const QRect line(scaled(captionleft), 0, units_.width() - scaled(captionleft),
                   scaled(captionlineheight));
  painter.fillRect(line, colours.line);
  painter.setPen(colours.text);
  painter.setFont(captionfont(barscale_));
  painter.drawText(line.adjusted(scaled(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}
