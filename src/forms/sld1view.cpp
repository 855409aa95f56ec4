// The editor's frame view: showing a frame, moving between frames, the
// whole-picture toggle, hiding and dragging the control panel.
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "picturebox.h"
#include "picturecache.h"
#include "screencursor.h"
#include "sjiscodec.h"
#include "sld0.h"
#include "sld1.h"
#include "strtoint.h"

namespace {
PictureCache &picturecache() {
  static PictureCache cache;
  return cache;
}

QImage ownpicture(const char *name) {
  return picturecache().load(homedir + name);
}

// Shows a text from its start, as a long path or caption is read.
void settext(QLineEdit *edit, const QString &text) {
  edit->setText(text);
  edit->setCursorPosition(0);
}
} // namespace

void TForm1::viewframe(int n) {
  const gfileb &frame = gfile[static_cast<std::size_t>(n)];
  Edit5->setText(QString::number(n));
  settext(Edit6, fromcp932(frame.interval));
  settext(Edit1, fromcp932(frame.image));
  settext(Edit2, fromcp932(frame.comment));
  settext(Edit3, fromnative(slidefile));
  settext(Edit4, fromcp932(frame.sound));
  Image1->setfit(fitpictures);
  if (ismovieframe(frame.sound)) {
    Image1->setpicture(ownpicture("avi.bmp"));
  } else if (frame.image.empty()) {
    Image1->setpicture(ownpicture("mascot.bmp"));
  } else {
    QImage picture;
    try {
      picture = picturecache().load(nativename(frame.image));
    } catch (const std::exception &) {
      picture = ownpicture("mascot.bmp");
    }
    Image1->setpicture(picture);
  }
  editframe = curframe;
}

void TForm1::FormShow() {
  curframe = editframe;
  viewframe(curframe);
}

void TForm1::SpinButton1UpClick() {
  curframe = std::min(curframe + 1, maxframe);
  Edit5->setText(QString::number(curframe));
  viewframe(curframe);
}

void TForm1::SpinButton1DownClick() {
  curframe = std::max(curframe - 1, 1);
  Edit5->setText(QString::number(curframe));
  viewframe(curframe);
}

void TForm1::Edit5KeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter)
    return;
  const int n = strtoint(Edit5->text().toStdString(), ArgText::utf8);
  if (n > maxframe || n < 1) {
    Edit5->setText(QString::number(curframe));
    return;
  }
  curframe = n;
  viewframe(curframe);
}

void TForm1::Edit5DblClick() {
  curframe = editorlastframe(gfile);
  Edit5->setText(QString::number(curframe));
  viewframe(curframe);
}

void TForm1::partmode(QSize size) {
  Image1->setautosize(false);
  Image1->resize(size);
}

void TForm1::wholemode() {
  Image1->setautosize(true);
}

void TForm1::Button3Click() {
  if (Image1->autosize()) {
    partmode(QSize(600, 281));
    Button3->setText(QStringLiteral("全画"));
  } else {
    wholemode();
    Button3->setText(QStringLiteral("部分"));
  }
}

void TForm1::Image1DblClick() {
  if (!panelhidden) {
    panelhidden = true;
    if (Image1->autosize()) {
      wasautosize = true;
    } else {
      wasautosize = false;
      wholemode();
    }
    Panel1->hide();
    setscreencursor(Qt::CrossCursor);
  } else {
    panelhidden = false;
    Panel1->show();
    setscreencursor(Qt::ArrowCursor);
    if (!wasautosize)
      partmode(QSize(600, 281));
  }
}

void TForm1::Panel1MouseDown(QPoint at) {
  paneldrag = true;
  setscreencursor(Qt::DragMoveCursor);
  dragx = at.x();
  dragy = at.y();
}

void TForm1::Panel1MouseMove(QPoint at) {
  if (paneldrag)
    Panel1->move(Panel1->x() + at.x() - dragx, Panel1->y() + at.y() - dragy);
}

void TForm1::Panel1MouseUp() {
  if (!paneldrag)
    return;
  paneldrag = false;
  setscreencursor(Qt::ArrowCursor);
}

void TForm1::FormMouseMove(QPoint at) {
  if (paneldrag)
    Panel1->move(at.x() + 2, at.y() + 2);
}

void TForm1::Image1MouseMove(QPoint at) {
  if (paneldrag)
    Panel1->move(Image1->x() + at.x() + 2, Image1->y() + at.y() + 2);
}

void TForm1::CheckBox1Click() {
  gfile[0].comment = CheckBox1->isChecked() ? "-1" : "0";
}
