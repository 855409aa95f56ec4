// One frame of a show, as the show windows and the video export draw it:
// the background, the picture placed and fitted, its reveal or effect, and
// (for the video, whose frame has no widgets above it) the caption bar.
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
#include <cstdint>
#include <vector>

#include "core/show/reveal.h"
#include "core/show/transition.h"
#include "platform/picture/pictureload.h"

// How a frame change by effect goes: the crossfade's length, and how long
// the picture moves when it moves (Ken Burns), by which dice.
struct EffectPlan {
  Transition transition = Transition::crossfade;
  std::int64_t fadems = 1000;
  std::int64_t motionms = 0;
  std::uint32_t seed = 0;
};

// The plan for a frame held intervalms: the fade at most half of it, the
// motion all of it.
EffectPlan effectplan(Transition transition, std::int64_t intervalms);

// A picture decoded for Ken Burns has the pixels of its deepest window.
QSize effectfitarea(QSize fitarea, Transition transition);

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
  // Lets go of the picture being revealed and of an effect's frames.
  void release();
  // One tick of the reveal clock, the picture's corner pushed down by
  // topoffset. Returns the tiles drawn.
  QRegion tick(int topoffset);

  // A frame change by effect: the frame as it is now is what the new picture
  // (shrunk to fit as prepare does; null for none) dissolves from. The
  // effect is drawn by effectat.
  void change(const PictureRegion &picture, int topoffset, bool fit, const EffectPlan &plan,
              QSize limit = QSize());
  // The effect ms after the change; returns what changed. The frame keeps
  // its look once running() turns false.
  QRegion effectat(std::int64_t ms);
  bool running() const { return running_; }

  // A movie's picture, where a picture of its size would stand.
  QRegion drawmovie(const QImage &picture, int topoffset);

  const QImage &image() const { return frame_; }
  const Reveal &reveal() const { return reveal_; }

  // The last moving frame, for measuring the motion against the show's
  // clock: the picture's path, its length, the window drawn onto it and the
  // ms it was drawn for, and how many moving frames were drawn.
  struct Motion {
    KenBurns path;
    std::int64_t motionms = 0;
    ViewRect view;
    std::int64_t ms = 0;
    std::uint64_t drawn = 0;
  };
  const Motion &motion() const { return motion_; }
  // The ms the last effect frame was drawn for.
  std::int64_t effectdrawnat() const { return effectms_; }

private:
  void drawbar();
  QSize take(const PictureRegion &picture, int topoffset, bool fit, QSize limit);
  QRect reach() const;
  bool moving() const;
  void drawmoving(QImage &layer, std::int64_t ms);

  QImage frame_;     // in device pixels
  QSize units_;      // the frame's size in units
  QImage picture_;   // opaque
  qreal pixels_ = 1; // the picture's pixels per unit
  QRect painted_;    // where frame_ may differ from the background, in units
  QColor filled_;    // the background frame_ was last filled with
  QColor background_;
  Reveal reveal_;
  std::vector<Tile> tiles_;
  QSize limit_;
  double barscale_ = 0; // no bar
  QString caption_;

  // The effect: the frame it started from, the new frame's look without the
  // motion, where the picture stands and what of it shows (in its pixels),
  // and the area the two frames differ in.
  QImage from_, to_;
  QRect frompainted_, topainted_, target_, mixarea_;
  QColor layercolour_; // the background from_ and to_ were filled with
  QRectF source_;
  EffectPlan plan_;
  KenBurns path_;
  bool running_ = false, fading_ = false;
  Motion motion_;
  std::int64_t effectms_ = 0;
};
