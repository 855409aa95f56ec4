// One frame of a show, as the show windows and the video export draw it:
// the background, the picture placed and fitted, its reveal, and (for the
// video, whose frame has no widgets above it) the caption bar.
//
// Everything is placed in units: a window's own (a picture pixel is one
// unit, as the controls' are, so on a scaled screen the tiles, offsets and
// topoffset grow with the caption bar) or the video's pixels. The frame has
// ratio device pixels per unit; a picture shrunk to fit was decoded with
// the device's pixels, so it stays sharp.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>
#include <vector>

#include "core/show/reveal.h"
#include "platform/picture/pictureload.h"

class ShowPainter {
public:
  // The frame's size in units, with ratio device pixels each. What was drawn
  // stays where it was; new room is the background.
  void resize(QSize units, qreal ratio, const QColor &background);
  QSize units() const { return units_; }
  qreal ratio() const { return frame_.devicePixelRatio(); }

  // Draws the caption bar into the frame at scale times its sizes, above
  // whatever is drawn after; the windows have widgets for it instead.
  void drawcaptionbar(double scale) { barscale_ = scale; }
  void setcaption(const QString &caption);

  // Back to the background. Only what the last picture painted is cleared
  // unless the colour changed: repainting a whole screen between frames
  // would hold up the reveal clock for several ticks. Returns what changed.
  QRegion fill(const QColor &background);

  // Takes the picture (shrunk to the area below topoffset when fit) and
  // starts revealing it by the pattern given (1..3). Tiles beyond limit (in
  // picture units; invalid for none) show the background. A picture that
  // can be seen through is laid on the background first, as the screen
  // would show it. A null picture stops the reveal.
  void prepare(const PictureRegion &picture, int topoffset, bool fit, int pattern,
               QSize limit = QSize());
  // Lets go of the picture being revealed.
  void release() { picture_ = QImage(); }
  // One tick of the reveal clock, the picture's corner pushed down by
  // topoffset. Returns the tiles drawn.
  QRegion tick(int topoffset);

  // A movie's picture, where a picture of its size would stand.
  QRegion drawmovie(const QImage &picture, int topoffset);

  const QImage &image() const { return frame_; }
  const Reveal &reveal() const { return reveal_; }

private:
  void drawbar();

  QImage frame_;   // in device pixels
  QSize units_;    // the frame's size in units
  QImage picture_; // opaque; its devicePixelRatio is its pixels per unit
  QRect painted_;  // where frame_ may differ from the background, in units
  QColor filled_;  // the background frame_ was last filled with
  QColor background_;
  Reveal reveal_;
  std::vector<Tile> tiles_;
  QSize limit_;
  double barscale_ = 0; // no bar
  QString caption_;
};
