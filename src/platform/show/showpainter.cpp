#include "platform/show/showpainter.h"

#include <QPainter>
#include <QtMath>

#include "core/fit.h"
#include "platform/picture/picturememory.h"
#include "platform/show/showstyle.h"

void ShowPainter::resize(QSize units, qreal ratio, const QColor &background) {
  const QSize device = units * ratio;
  units_ = units;
  if (!background_.isValid())
    background_ = background;
  if (frame_.size() == device && frame_.devicePixelRatio() == ratio)
    return;
  QImage grown = newpicture(device.width(), device.height(), QImage::Format_RGB32);
  grown.setDevicePixelRatio(ratio);
  grown.fill(background);
  QPainter(&grown).drawImage(0, 0, frame_);
  frame_ = grown;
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
  if (barscale_ > 0)
    drawbar();
  return changed;
}

void ShowPainter::prepare(const PictureRegion &picture, int topoffset, bool fit, int pattern,
                          QSize limit) {
  reveal_.stop();
  picture_ = picture.image;
  limit_ = limit;
  if (picture_.isNull())
    return;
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
  picture_.setDevicePixelRatio(shown.width() > 0 ? qreal(picture.natural.width()) / shown.width()
                                                 : 1.0);
  reveal_.start(shown.width(), shown.height(), pattern);
}

QRegion ShowPainter::tick(int topoffset) {
  tiles_.clear();
  const bool finished = reveal_.step(tiles_);
  QRegion dirty;
  if (!tiles_.empty()) {
    // Placed by the frame's size now: a window may have been resized.
    const Offsets at =
        revealoffsets(units_.width(), units_.height(), reveal_.picw(), reveal_.pich(), topoffset);
    const qreal pixels = picture_.devicePixelRatio();
    QRect bitmap(QPoint(0, 0), picture_.deviceIndependentSize().toSize());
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
