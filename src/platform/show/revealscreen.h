// What a show window shows: its contents kept in a backing image, and the
// picture being revealed onto it tile by tile. Each show window owns one.
//
// Everything is placed in the window's units, as the controls are: a picture
// pixel is one unit, so on a scaled screen a picture keeps its size beside
// the caption bar, and the tiles, offsets and topoffset grow with it. The
// backing image has the screen's pixels, and a picture shrunk to fit is
// decoded with them, so it stays sharp.
#pragma once

#include <QImage>
#include <random>
#include <vector>

#include "core/show/reveal.h"
#include "platform/picture/pictureload.h"

class QPaintEvent;
class QWidget;

class RevealScreen {
public:
  explicit RevealScreen(QWidget *window);

  // Seeds the pattern dice.
  void create();
  // Lets go of the picture being revealed.
  void release() { picture_ = QImage(); }
  // The part of a picture the off-screen bitmap holds, in picture pixels:
  // tiles beyond it show the background. At least the screen the window is
  // on now, which a show may change between showings.
  QSize limit() const;
  // The area a picture is decoded to fit when fitting is on, in the
  // screen's pixels; invalid when fitting is off.
  QSize fitarea(int topoffset) const;
  // Fills the whole window with the background colour.
  void fill();
  // Takes the picture (loaded for limit() and fitarea(topoffset)) as the
  // off-screen bitmap and starts revealing it by the pattern given (1..3),
  // or by one chosen at random for 0.
  void prepare(const PictureRegion &picture, int topoffset, int pattern = 0);
  // One tick of the reveal clock; the picture's corner is pushed down by
  // topoffset. A tick while one runs is skipped.
  void tick(int topoffset);

  const QImage &screen() const { return backing_; }
  const Reveal &reveal() const { return reveal_; }

  // For the window's resize and paint events.
  void resized();
  void paint(QPaintEvent *event);

private:
  void revealtiles(int topoffset);

  QWidget *window_;
  // The picture being revealed, opaque (over the background); its
  // devicePixelRatio is its pixels per unit.
  QImage picture_;
  QImage backing_; // the window's contents, in the screen's pixels
  QRect painted_;  // where backing_ may differ from the background, in units
  QColor filled_;  // the background backing_ was last filled with
  Reveal reveal_;
  std::vector<Tile> tiles_;
  std::mt19937 random_;
  bool ticking_ = false;
};
