// What a show window shows: its contents kept in a backing image, and the
// picture being revealed onto it tile by tile. Each show window owns one.
#pragma once

#include <QImage>
#include <random>
#include <vector>

#include "core/reveal.h"
#include "platform/pictureload.h"

class QPaintEvent;
class QWidget;

class RevealScreen {
public:
  explicit RevealScreen(QWidget *window);

  // Sizes the off-screen bitmap to the screen; the pattern dice seeded.
  void create();
  // Lets go of the picture being revealed.
  void release() { picture_ = QImage(); }
  // The part of a picture the off-screen bitmap holds: tiles beyond it show
  // the background.
  QSize limit() const { return limit_; }
  // The area a picture is fitted to when fitting is on, in the backing
  // image's pixels; invalid when fitting is off.
  QSize fitarea(int topoffset) const;
  // Fills the whole window with the background colour.
  void fill();
  // Takes the picture as the off-screen bitmap and starts revealing it by
  // the pattern given (1..3), or by one chosen at random for 0.
  void prepare(const PictureRegion &picture, int pattern = 0);
  // One tick of the reveal clock; the picture's corner is pushed down by
  // topoffset. A tick while one runs is skipped.
  void tick(int topoffset);

  const QImage &screen() const { return backing_; }
  const Reveal &reveal() const { return reveal_; }

  // For the window's resize and paint events.
  void resized();
  void paint(QPaintEvent *event);

private:
  QRect logical(const QRect &device) const; // device pixels to the window's
  void revealtiles(int topoffset);

  QWidget *window_;
  QSize limit_;
  QImage picture_; // the picture being revealed, opaque (over the background)
  QImage backing_; // the window's contents, in device pixels
  QRect painted_;  // where backing_ may differ from the background
  QColor filled_;  // the background backing_ was last filled with
  Reveal reveal_;
  std::vector<Tile> tiles_;
  std::mt19937 random_;
  bool ticking_ = false;
};
