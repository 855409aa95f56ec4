// A picture control: shows a picture from its top-left corner at its own
// size, clipped to the control, or stretched to the control. With auto-size
// on, the control takes the picture's size. With fitting on, a picture larger
// than the control (auto-size off) is shrunk to fit it.
//
// A picture's size is in the windows' own units, as the controls' are: a
// picture pixel is one unit (the picture's devicePixelRatio tells when it
// holds more pixels than that), so on a screen scaled to 200 % a picture
// keeps its size beside the controls. Shrunk to fit, it keeps as many pixels
// as the screen shows and it has, so it stays sharp. Stretched with shape
// keeping on, a picture whose shape is not the control's (core/fit.h
// sameshape) keeps its proportions instead: as large as the control holds,
// centred, the control's background beside it.
#pragma once

#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
  Q_OBJECT

public:
  explicit PictureBox(QWidget *parent = nullptr);

  void setpicture(const QImage &picture);
  const QImage &picture() const { return picture_; }
  void clear() { setpicture(QImage()); }

  bool autosize() const { return autosize_; }
  void setautosize(bool on);
  void setstretch(bool on);
  bool stretch() const { return stretch_; }
  void setkeepshape(bool on);
  void setfit(bool on);
  bool fit() const { return fit_; }

  // The picture's size in the control's own units.
  QSize naturalsize() const;

signals:
  void doubleClicked(); // with the left button: the others double-click nothing
  void mouseMoved(QPoint at);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  // Where a stretched picture is drawn.
  QRect stretchedrect() const;
  // The picture as drawn with fitting on: shrunk once for the control's
  // size, not at every paint.
  const QImage &fitted();

  QImage picture_;
  QImage fitted_;
  bool autosize_ = false;
  bool stretch_ = false;
  bool keepshape_ = false;
  bool fit_ = false;
};
