// The editor's frame view: showing a frame, moving between frames, the
// whole-picture toggle, hiding and dragging the control panel.
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/ownfiles.h"
#include "core/sld0.h"
#include "core/strtoint.h"
#include "forms/sld1.h"
#include "platform/picture/cache/picturecache.h"
#include "platform/system/materialfile.h"
#include "platform/system/workingfolder.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/screencursor.h"

namespace {
// The cache is built on the first call and then shared by frame display, look-ahead and the
// start-up decode, so what one of them decodes can serve the others.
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

// Shows entry n but records curframe as editframe, so callers set curframe to the same number
// first, as readsld and stepframe do. n is used as an index unchecked; entry 0 is the header, not
// a frame.
void TForm1::viewframe(int n) {
  const gfileb &frame = gfile[static_cast<std::size_t>(n)];
  Edit5->setText(QString::number(n));
  settext(Edit6, fromcp932(frame.interval));
  settext(Edit1, fromcp932(frame.image));
  settext(Edit2, fromcp932(frame.comment));
  settext(Edit3, fromnative(slidefile));
  settext(Edit4, fromcp932(frame.sound));
  showpicture(frame);
  editframe = curframe;
}

namespace {
// How Image1 shows a picture now: whole at natural size, or as much as the
// part-mode box shows (fitted to it, or its top-left part).
PictureView viewof(const PictureBox &box) {
  if (box.autosize())
    return {};
  // The box's size is scaled to device pixels: a 600 by 281 box at a ratio of 2 asks for 1200 by
  // 562.
  return {box.size() * box.devicePixelRatioF(), fitpictures};
}
} // namespace

// A movie frame shows the movie picture even if it also names an image. A frame without an image,
// or whose image fails to load, shows the mascot instead of raising an error.
void TForm1::showpicture(const gfileb &frame) {
  Image1->setfit(fitpictures);
  if (ismovieframe(frame.sound)) {
    Image1->setpicture(ownpicture(avibmp));
  } else if (frame.image.empty()) {
    Image1->setpicture(ownpicture(mascotbmp));
  } else {
    QImage picture;
    try {
      picture = picturecache().load(materialfile(frame.image), viewof(*Image1));
    } catch (const std::exception &) {
      picture = ownpicture(mascotbmp);
    }
    Image1->setpicture(picture);
  }
  // Only once the user stays on a frame: stepping on quickly decodes nothing
  // in vain.
  if (!aheadtimer_) {
    aheadtimer_ = new QTimer(this);
    aheadtimer_->setSingleShot(true);
    aheadtimer_->setInterval(150);
    connect(aheadtimer_, &QTimer::timeout, this, [this] { lookahead(); });
  }
  // Starting a running timer restarts it, so each further step within 150 ms puts the look-ahead
  // off again.
  aheadtimer_->start();
}

// Queues the next frame before the previous one. At frame 1 only frame 2 qualifies, which also
// keeps the header entry out. Movie frames and frames without an image are skipped.
void TForm1::lookahead() {
  std::vector<std::string> paths;
  for (const int n : {curframe + 1, curframe - 1})
    if (n >= 1 && n <= maxframe) {
      const gfileb &e = gfile[static_cast<std::size_t>(n)];
      if (!e.image.empty() && !ismovieframe(e.sound))
        paths.push_back(materialfile(e.image));
    }
  picturecache().ahead(paths, viewof(*Image1));
}

void TForm1::decodefirstpicture() {
  picturecache().ahead({workingfolder() + mascotbmp}, {});
}

// editframe may have been changed by a double-click in the slide list, so the editor opens on that
// frame.
void TForm1::FormShow() {
  curframe = editframe;
  viewframe(curframe);
}

void TForm1::SpinButton1UpClick() {
  stepframe(1);
}

void TForm1::SpinButton1DownClick() {
  stepframe(-1);
}

void TForm1::stepframe(int by) {
  // Each direction needs only its own limit: a step of -1 from frame 1 gives 0, which is raised to
  // 1.
  curframe = by > 0 ? std::min(curframe + by, maxframe) : std::max(curframe + by, 1);
  Edit5->setText(QString::number(curframe));
  viewframe(curframe);
}

void TForm1::Edit5KeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
    gototypedframe();
}

void TForm1::gototypedframe() {
  const int n = strtoint(Edit5->text().toStdString(), ArgText::utf8);
  // A refused number, 0 included, is replaced by the current frame's, and the view stays as it
  // was.
  if (n > maxframe || n < 1) {
    Edit5->setText(QString::number(curframe));
    return;
  }
  curframe = n;
  viewframe(curframe);
}

void TForm1::Edit5DblClick() {
  gotolastframe();
}

void TForm1::gotolastframe() {
  curframe = editorlastframe(gfile);
  Edit5->setText(QString::number(curframe));
  viewframe(curframe);
}

void TForm1::partmode(QSize size) {
  // Mode and size are set before showpicture, because viewof reads both from the box to decide how
  // much to decode.
  Image1->setautosize(false);
  Image1->resize(size);
  showpicture(gfile[static_cast<std::size_t>(curframe)]); // only what the box shows
}

void TForm1::wholemode() {
  Image1->setautosize(true);
  showpicture(gfile[static_cast<std::size_t>(curframe)]); // now at natural size
}

void TForm1::Button3Click() {
  togglewholepicture(); // "全画" / "部分"
}

// The button's caption names the mode the next click leads to, not the present one.
void TForm1::togglewholepicture() {
  if (Image1->autosize()) {
    partmode(QSize(600, 281));
    Button3->setText(QStringLiteral("全画"));
  } else {
    wholemode();
    Button3->setText(QStringLiteral("部分"));
  }
}

void TForm1::Image1DblClick() {
  togglepanel();
}

void TForm1::togglepanel() {
  if (!panelhidden) {
    panelhidden = true;
    if (Image1->autosize()) {
      // Remembers the mode from before hiding, so that showing the panel again goes back to part
      // mode only if it was left from there.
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
  paneldrag.press(at);
}

void TForm1::Panel1MouseMove(QPoint at) {
  paneldrag.carry(Panel1, at);
}

void TForm1::Panel1MouseUp() {
  paneldrag.release();
}

void TForm1::FormMouseMove(QPoint at) {
  paneldrag.follow(Panel1, at);
}

void TForm1::Image1MouseMove(QPoint at) {
  // Adding the picture's position turns its own coordinates into its parent's: (5, 5) in a picture
  // at (10, 20) becomes (15, 25).
  paneldrag.follow(Panel1, Image1->pos() + at);
}

void TForm1::CheckBox1Click() {
  // readsld ticks the box only for exactly "-1"; other text in the header counts as unticked.
  gfile[0].comment = CheckBox1->isChecked() ? "-1" : "0";
}
