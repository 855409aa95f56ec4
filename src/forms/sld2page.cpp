// The slide list's page: filling the six slots, the last-frame box, paging,
// jumping to a frame, caption editing and hover hints.
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <vector>

#include "core/listpage.h"
#include "core/ownfiles.h"
#include "core/strtoint.h"
#include "forms/sld2.h"
#include "platform/picture/cache/thumbnailcache.h"
#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/picturebox.h"

namespace {
gfileb &entry(int n) {
  return gfile[static_cast<std::size_t>(n)];
}

// Without transparency a picture's see-through pixels show the black its
// colour bitmap holds there.
QImage opaque(const QImage &picture) {
  if (!picture.hasAlphaChannel())
    return picture;
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::black);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  return flat;
}

// The file a slot shows, native; empty for a frame that shows blank.bmp.
std::string picturepath(const gfileb &e) {
  if (ismovieframe(e.sound))
    return homedir + avibmp;
  return e.image.empty() ? std::string() : materialfile(e.image);
}
} // namespace

void TForm2::loadpage(int top) {
  const std::string blank = homedir + blankbmp;
  // The six pictures are decoded together before any slot changes; the
  // slots then take them in order, as one load after another would.
  std::vector<std::string> wanted{blank};
  for (int k = 0; k < listslots; ++k)
    if (const auto path = picturepath(entry(top + k)); !path.empty())
      wanted.push_back(path);
  thumbnails().preload(wanted);

  for (int k = 0; k < listslots; ++k) {
    const gfileb &e = entry(top + k);
    const std::string path = picturepath(e);
    bool transparent = false;
    QImage picture;
    if (!path.empty()) {
      transparent = thumbnailtransparent(e.image);
      try {
        picture = thumbnails().load(path);
      } catch (const std::exception &) {
        picture = thumbnails().load(blank); // its failure ends the fill
      }
    } else {
      picture = thumbnails().load(blank);
    }
    Images[k]->setpicture(transparent ? picture : opaque(picture));
    Captions[k]->setText(fromcp932(e.comment));
    Captions[k]->setCursorPosition(0);
  }
  for (int k = 0; k < listslots; ++k)
    Numbers[k]->setText(QString::number(top + k));
  prefetchneighbours(top);
}

// The page above and the page below, for a scroll or a page turn.
void TForm2::prefetchneighbours(int top) {
  std::vector<std::string> paths;
  const auto add = [&](int n) {
    if (n < 1 || n > maxframe)
      return;
    if (const auto path = picturepath(entry(n)); !path.empty())
      paths.push_back(path);
  };
  for (int n = top + listslots; n < top + 2 * listslots; ++n)
    add(n);
  for (int n = top - 1; n >= top - listslots; --n)
    add(n);
  if (!paths.empty())
    thumbnails().prefetch(std::move(paths));
}

void TForm2::showlast() {
  Edit15->setText(QString::number(listlastframe(gfile)));
}

void TForm2::ScrollBar1Change() {
  topframe = ScrollBar1->value();
  loadpage(topframe);
}

void TForm2::Edit15KeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
    jump();
}

void TForm2::Edit15DblClick() {
  jump();
}

void TForm2::jump() {
  topframe = pagetopfor(strtoint(Edit15->text().toStdString(), ArgText::utf8));
  // Moving the scroll bar fills the page too when the position changes. Its
  // handler runs here rather than through the signal, so that a fill that
  // fails ends the jump with one error box, not one from each fill.
  const bool moves = ScrollBar1->value() != topframe;
  {
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setValue(topframe);
  }
  if (moves)
    ScrollBar1Change();
  loadpage(topframe);
  showlast();
}

void TForm2::CaptionChange(int slot, const QString &text) {
  // Typing can only add what CP932 holds; a "?" stands for a shown
  // character that had no code in the first place. An edit that leaves the
  // caption as shown (all it brought was refused) keeps the table's bytes.
  std::string &comment = entry(topframe + slot).comment;
  if (text != fromcp932(comment))
    comment = tocp932replacing(text);
}

void TForm2::ImageMouseMove(int slot) {
  const gfileb &e = entry(topframe + slot);
  Images[slot]->setToolTip(fromcp932(ismovieframe(e.sound) ? e.sound : e.image));
}
