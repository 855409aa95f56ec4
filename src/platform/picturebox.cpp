#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QSize PictureBox::naturalsize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(qRound(picture_.width() / ratio), qRound(picture_.height() / ratio));
}

void PictureBox::setpicture(const QImage &picture) {
  picture_ = picture;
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

void PictureBox::paintEvent(QPaintEvent *) {
  if (picture_.isNull())
    return;
  QPainter painter(this);
  if (stretch_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
  } else {
    const qreal ratio = devicePixelRatioF();
    painter.drawImage(QRectF(0, 0, picture_.width() / ratio, picture_.height() / ratio), picture_);
  }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event) {
  emit doubleClicked();
  event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event) {
  emit mouseMoved(event->position().toPoint());
  event->accept();
}
