// What a show window shows: the show's painter drawing into a backing image
// of the window, and the window told of the parts that changed. Each show
// window owns one.
//
// Everything is placed in the window's units, as the controls are; the
// backing image has the screen's pixels.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <random>

#include "core/show/framepace.h"
#include "core/show/reveal.h"
#include "platform/picture/pictureload.h"
#include "platform/show/showpainter.h"

class QPaintEvent;
class QTimer;
class QWidget;

class RevealScreen {
public:
  explicit RevealScreen(QWidget *window);

  // Seeds the pattern dice.
  void create();
  // Lets go of the picture being revealed and of an effect's frames.
  void release();
  // The part of a picture the off-screen bitmap holds, in picture pixels:
  // tiles beyond it show the background. At least the screen the window is
  // on now, which a show may change between showings.
  QSize limit() const;
  // The area a picture is decoded to fit when fitting is on, in the
  // screen's pixels (with the deepest Ken Burns window's when that is the
  // show's effect); invalid when fitting is off.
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

  // A frame change by the show's effect (not the tiles) to the picture, or
  // to none for a null one: drawn at the screen's refresh from now on, as
  // far along as the time since the change was due says (late ms ago). The
  // dice choose the motion.
  void change(const PictureRegion &picture, int topoffset, EffectPlan plan, qint64 late = 0);
  // The effect as it stands ms after the change, drawn now.
  void effectat(qint64 ms);
  bool effectrunning() const { return painter_.running(); }

  const QImage &screen() const { return painter_.image(); }
  const Reveal &reveal() const { return painter_.reveal(); }
  const ShowPainter &painter() const { return painter_; }

  // For the window's resize and paint events.
  void resized();
  void paint(QPaintEvent *event);

private:
  void nextframe();

  QWidget *window_;
  QTimer *frames_;      // the effect's frames, at the screen's refresh
  QElapsedTimer since_; // since the change was due, less late_
  qint64 late_ = 0;
  bool first_ = false;
  FramePace pace_;
  ShowPainter painter_;
  std::mt19937 random_;
  bool ticking_ = false;
};
