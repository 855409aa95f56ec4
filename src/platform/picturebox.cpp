/*
 * Paints one picture stretched over the widget, scaled by fitsize, or at one picture pixel per
 * device pixel. The setters change state that paintEvent reads: stretch wins, and fitting counts
 * only while autosize is off. Sizes in device pixels are divided by the ratio to get widget units.
 */
#include "platform/picturebox.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/fit.h"

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QSize PictureBox::naturalsize() const {
  const qreal ratio = devicePixelRatioF();
  // At ratio 1.5 a picture 300 pixels wide takes 200 units.
  return QSize(qRound(picture_.width() / ratio), qRound(picture_.height() / ratio));
}

void PictureBox::setpicture(const QImage &picture) {
  picture_ = picture;
  // fitted() compares sizes only, so a copy of the old picture would pass for the new one.
  fitted_ = QImage();
  if (autosize_ && !picture_.isNull())
    resize(naturalsize());
  update();
}

void PictureBox::setautosize(bool on) {
  autosize_ = on;
  if (on && !picture_.isNull())
    resize(naturalsize());
}

void PictureBox::setstretch(bool on) {
  stretch_ = on;
  update();
}

void PictureBox::setfit(bool on) {
  if (fit_ == on)
    return;
  fit_ = on;
  update();
}

const QImage &PictureBox::fitted() {
  const QSize area = size() * devicePixelRatioF();
  const FitSize f = fitsize(picture_.width(), picture_.height(), area.width(), area.height());
  const QSize wanted(f.width, f.height);
  if (wanted == picture_.size())
    return picture_;
  // Scaled again only when the wanted size changes, not on each repaint.
  if (fitted_.size() != wanted)
    fitted_ = picture_.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return fitted_;
}

void PictureBox::paintEvent(QPaintEvent *) {
  if (picture_.isNull())
    return;
  QPainter painter(this);
  if (stretch_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
  } else {
    const QImage &shown = fit_ && !autosize_ ? fitted() : picture_;
    const qreal ratio = devicePixelRatioF();
    painter.drawImage(QRectF(0, 0, shown.width() / ratio, shown.height() / ratio), shown);
  }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event) {
  emit doubleClicked();
  event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event) {
  emit mouseMoved(event->position().toPoint());
  // Accepted, so the move does not go on to the parent widget.
  event->accept();
}
