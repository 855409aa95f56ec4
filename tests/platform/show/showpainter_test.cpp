// The show's painter across frame changes by effect, on a screen at 1.25
// device pixels a unit: whatever the pictures before, each frame ends as
// the background with the new picture at its place and nothing else.
#include <QImage>
#include <gtest/gtest.h>

#include "core/show/reveal.h"
#include "platform/show/showpainter.h"

namespace {
constexpr int topoffset = 32;
const QColor teal(0, 128, 128);

PictureRegion solid(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return {image, image.size()};
}

// Pixels of the frame unlike the background outside the picture's place
// (with a device pixel for its smooth edge), and unlike the picture well
// inside it.
std::pair<int, int> strays(const QImage &frame, QSize units, QSize shown, QColor colour) {
  const qreal r = frame.devicePixelRatio();
  const Offsets o =
      revealoffsets(units.width(), units.height(), shown.width(), shown.height(), topoffset);
  const QRectF place(o.a * r, o.b * r, shown.width() * r, shown.height() * r);
  int outside = 0, inside = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QColor c = frame.pixelColor(x, y);
      const QPointF p(x + 0.5, y + 0.5);
      if (!shown.isEmpty() && place.adjusted(2, 2, -2, -2).contains(p))
        inside += c != colour;
      else if (shown.isEmpty() || !place.adjusted(-2, -2, 2, 2).contains(p))
        outside += c != teal;
    }
  return {outside, inside};
}
} // namespace

TEST(ShowPainter, EachEffectEndsOnTheNewPictureAloneWhateverCameBefore) {
  const QSize units(400, 300);
  struct Step {
    PictureRegion picture;
    QColor colour;
  } const steps[] = {
      {solid(300, 200, Qt::red), Qt::red},
      {solid(40, 30, Qt::blue), Qt::blue},
      {PictureRegion(), teal},
      {solid(90, 250, Qt::green), Qt::green},
      {solid(380, 60, Qt::yellow), Qt::yellow},
  };
  for (const Transition t : {Transition::crossfade, Transition::kenburns}) {
    SCOPED_TRACE(transitionname(t));
    ShowPainter painter;
    painter.resize(units, 1.25, teal);
    painter.fill(teal);
    int n = 0;
    for (const Step &s : steps) {
      SCOPED_TRACE(++n);
      EffectPlan plan = effectplan(t, 2000);
      plan.seed = static_cast<std::uint32_t>(n);
      painter.change(s.picture, topoffset, false, plan);
      for (const std::int64_t ms : {0, 300, 700, 1000, 2000})
        painter.effectat(ms);
      EXPECT_FALSE(painter.running());
      const auto [outside, inside] =
          strays(painter.image(), units, s.picture.image.size(), s.colour);
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(inside, 0);
    }
  }
}
