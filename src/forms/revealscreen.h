// What a show window shows: its contents kept in a backing image, and the
// picture being revealed onto it tile by tile from an off-screen bitmap. Each
// show window owns one.
#pragma once

#include <QImage>
#include <random>
#include <vector>

#include "pictureload.h"
#include "reveal.h"

class QPaintEvent;
class QWidget;

class RevealScreen {
public:
  explicit RevealScreen(QWidget *window);

  // The off-screen bitmap, filled with the background; the pattern dice seeded.
  void create();
  // Frees the off-screen bitmap; create() makes it again.
  void release() { offscreen_ = QImage(); }
  // The part of a picture the off-screen bitmap can hold.
  QSize limit() const { return offscreen_.size(); }
  // Fills the whole window with the background colour.
  void fill();
  // Draws the picture into the off-screen bitmap and starts revealing it by a
  // pattern chosen at random.
  void prepare(const PictureRegion &picture);
  // One tick of the reveal clock; the picture's corner is pushed down by
  // topoffset.
  void tick(int topoffset);

  const QImage &screen() const { return backing_; }
  const Reveal &reveal() const { return reveal_; }

  // For the window's resize and paint events.
  void resized();
  void paint(QPaintEvent *event);

private:
  QWidget *window_;
  QImage offscreen_; // the picture being revealed, over the background
  QImage backing_;   // the window's contents, in device pixels
  Reveal reveal_;
  std::vector<Tile> tiles_;
  std::mt19937 random_;
};
