/*
 * Paints an image stretched over the control, shrunk to fit it, or at its natural size. The choice
 * is made at paint time from flags the setters keep: stretching comes before fitting, and
 * auto-size turns fitting off. The shrunk copy is kept between paints and made again when the size
 * it is shown at changes.
 */
#include "platform/widgets/picturebox.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/fit.h"

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {
  // Without tracking, mouseMoved would come only while a button is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QSize PictureBox::naturalsize() const {
  return picture_.deviceIndependentSize().toSize();
}

void PictureBox::setpicture(const QImage &picture) {
  picture_ = picture;
  // The kept copy is checked by size alone, so a new picture of the same size would otherwise show
  // the old one.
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

void PictureBox::setkeepshape(bool on) {
  keepshape_ = on;
  update();
}

QRect PictureBox::stretchedrect() const {
  const QSize natural = naturalsize();
  if (!keepshape_ || sameshape(natural.width(), natural.height(), width(), height()))
    return rect();
  // A 400 by 200 picture in a 300 by 300 control becomes 300 by 150, drawn from (0, 75). A very
  // long one could round to a height of 0, hence the least size of 1.
  const QSize shown = natural.scaled(size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void PictureBox::setfit(bool on) {
  if (fit_ == on)
    return;
  fit_ = on;
  update();
}

const QImage &PictureBox::fitted() {
  const QSize natural = naturalsize();
  const FitSize f = fitsize(natural.width(), natural.height(), width(), height());
  const QSize shown(f.width, f.height);
  if (shown == natural)
    return picture_;
  // The screen's pixels for that size, or all the picture has if fewer.
  const QSize screenpixels = shown * devicePixelRatioF();
  // A picture 1000 pixels wide, shown 400 wide on a 200 % screen, is scaled to 800 pixels and gets
  // a ratio of 2 below.
  const QSize pixels = screenpixels.width() < picture_.width() ? screenpixels : picture_.size();
  // With all the picture's pixels in use, their number stays the same while the shown size
  // changes, and the ratio must still be set anew.
  if (fitted_.size() != pixels || fitted_.deviceIndependentSize().toSize() != shown) {
    fitted_ = pixels == picture_.size()
                  ? picture_
                  : picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fitted_.setDevicePixelRatio(qreal(pixels.width()) / shown.width());
  }
  return fitted_;
}

void PictureBox::paintEvent(QPaintEvent *) {
  if (picture_.isNull())
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (stretch_) {
    painter.drawImage(stretchedrect(), picture_);
  } else {
    const QImage &shown = fit_ && !autosize_ ? fitted() : picture_;
    painter.drawImage(QRectF(QPointF(0, 0), shown.deviceIndependentSize()), shown);
  }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    emit doubleClicked();
  event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event) {
  emit mouseMoved(event->position().toPoint());
  event->accept();
}
