/*
 * Plays EMF+ records onto a QPainter and sorts plain EMF record types into those that draw and the
 * rest. play() walks a block of records and hands them to State::record(), which changes the
 * drawing state, stores an object or draws. The read functions decode stored objects into one
 * variant type; later records fetch them by slot and type, so an object has to arrive before its
 * use. Shapes go from world through page and device to output pixels, while the clip is kept in
 * output pixels. Nothing is played until a header record has been met, and whether a record could
 * be handled decides, through gdidraws(), if the plain records after it are to be drawn.
 */
#include "platform/picture/metafile/emfplus.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "platform/picture/metafile/textcodec.h"

namespace metafile {
namespace {

// plus_getdc is dealt with in play(). Types without a case in record(), plus_eof among them, fall
// to its default and count as handled.
enum : std::uint16_t {
  plus_header = 0x4001,
  plus_eof = 0x4002,
  plus_getdc = 0x4004,
  plus_object = 0x4008,
  plus_clear = 0x4009,
  plus_fillrects = 0x400A,
  plus_drawrects = 0x400B,
  plus_fillpolygon = 0x400C,
  plus_drawlines = 0x400D,
  plus_fillellipse = 0x400E,
  plus_drawellipse = 0x400F,
  plus_fillpie = 0x4010,
  plus_drawpie = 0x4011,
  plus_drawarc = 0x4012,
  plus_fillregion = 0x4013,
  plus_fillpath = 0x4014,
  plus_drawpath = 0x4015,
  plus_fillclosedcurve = 0x4016,
  plus_drawclosedcurve = 0x4017,
  plus_drawcurve = 0x4018,
  plus_drawbeziers = 0x4019,
  plus_drawimage = 0x401A,
  plus_drawimagepoints = 0x401B,
  plus_drawstring = 0x401C,
  plus_save = 0x4025,
  plus_restore = 0x4026,
  plus_begincontainer = 0x4027,
  plus_begincontainernoparams = 0x4028,
  plus_endcontainer = 0x4029,
  plus_setworldtransform = 0x402A,
  plus_resetworldtransform = 0x402B,
  plus_multiplyworldtransform = 0x402C,
  plus_translateworldtransform = 0x402D,
  plus_scaleworldtransform = 0x402E,
  plus_rotateworldtransform = 0x402F,
  plus_setpagetransform = 0x4030,
  plus_resetclip = 0x4031,
  plus_setcliprect = 0x4032,
  plus_setclippath = 0x4033,
  plus_setclipregion = 0x4034,
  plus_offsetclip = 0x4035,
  plus_drawdriverstring = 0x4036,
  plus_strokefillpath = 0x4037,
};

// Flags of the drawing records.
constexpr std::uint16_t colourflag = 0x8000;  // the brush is a colour, not an object
constexpr std::uint16_t compressed = 0x4000;  // 16-bit integer coordinates
constexpr std::uint16_t relative = 0x0800;    // points relative to the one before
// This bit has three meanings; the type of the record decides which of the next three names
// applies.
constexpr std::uint16_t appendflag = 0x2000;  // a transform applied after the world's
constexpr std::uint16_t closedflag = 0x2000;  // DrawLines: the figure is closed
constexpr std::uint16_t windingflag = 0x2000; // FillClosedCurve

// Beyond this many output pixels a coordinate is junk.
constexpr double farthest = 1e7;

// The mean scale of t: the square root of the area a unit square is mapped to. Scaling by 2 across
// and 8 down gives sqrt(16) = 4; a rotation gives 1, and a mirroring loses its sign.
double scaleof(const QTransform &t) {
  return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Whether text of pixels em, drawn through t scaled to its mean as the text
// records do, has glyphs the font rasteriser draws safely: not thousands of
// pixels along the transform's longer axis, nor squeezed to a sliver across
// it (Qt's glyph cache then copies a bitmap FreeType did not make). No
// picture shows text so stretched or so flattened.
bool glyphsfit(const QTransform &t, double pixels) {
  // With a scale of 32 by 2, s is 8, longer 32 and shorter 64 / 32 = 2, which just passes the
  // limit of 16 to 1; text of 10 pixels would run to 10 * 32 / 8 = 40 along the longer axis.
  // Callers have already turned away an s below 1e-9, and longer is at least s, so neither
  // division is by zero.
  const double s = scaleof(t);
  const double longer = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
  const double shorter = s * s / longer; // the other axis of the same area
  return pixels * longer / s <= 20000 && longer <= 16 * shorter;
}

// Holds the six affine terms to magnitudes below 1e9 as well as to real numbers, so a NaN or a
// huge factor from a damaged record is stopped before it reaches the world transform or the
// painter.
bool finite(const QTransform &t) {
  const double v[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
  return std::all_of(std::begin(v), std::end(v),
                     [](double x) { return std::isfinite(x) && std::abs(x) < farthest * 100; });
}

// fromRgba keeps the alpha in the top byte; constructing a QColor straight from the number would
// make it opaque.
QColor argb(std::uint32_t v) {
  return QColor::fromRgba(v);
}

// A gradient's QBrush carries a transform from gradient space to world, so whoever paints with it
// must append the mapping from world to output, as fill() and stroke() do. Colours and hatches are
// used as they are.
struct Brush {
  QBrush brush;
  QColor background = Qt::transparent; // a hatch's, drawn under it
  bool gradient = false;               // in world coordinates
};

struct Pen {
  // Zero or very thin widths are allowed here; stroke() raises them to a visible minimum.
  double width = 0; // world units, or device pixels when not world
  bool world = true;
  Qt::PenCapStyle cap = Qt::FlatCap;
  Qt::PenJoinStyle join = Qt::MiterJoin;
  double miter = 10;
  QList<qreal> dashes; // in pen widths
  Brush brush;
};

// The path is mapped with the transform in force when the region is used, not the one in force
// when it was stored.
struct Region {
  QPainterPath path; // world coordinates
};

// Unit 0 means world units, which text() and driverstring() scale with the world transform; an
// empty family becomes sans-serif in qfontof().
struct Font {
  double size = 0; // in unit
  std::uint32_t unit = 0;
  int style = 0;
  QString family;
};

// For both alignments 1 is the centre and 2 the far edge, with other values taken as the near
// edge. text() reads the flags.
struct Format {
  std::uint32_t flags = 0, align = 0, linealign = 0;
};

// Stands in a slot whose object could not be read. It replaces what was there before, so a later
// drawing record finds no match and reports failure instead of drawing with a stale object.
struct Unknown {};

using Object =
    std::variant<std::monostate, Unknown, Brush, Pen, QPainterPath, Region, QImage, Font, Format>;

// Device pixels a unit of GDI+'s units at dpi.
double unitpixels(std::uint32_t unit, double dpi) {
  // At 96 dpi a size of 12 points is 12 * 96 / 72 = 16 pixels. World units give 1 here, so a
  // caller that means them must apply the world's scale itself.
  switch (unit) {
  case 3: // point
    return dpi / 72;
  case 4: // inch
    return dpi;
  case 5: // document
    return dpi / 300;
  case 6: // millimetre
    return dpi / 25.4;
  default: // world, display, pixel
    return 1;
  }
}

// Reads points at o: 32-bit floats, 16-bit integers or relative steps.
bool readpoints(Bytes d, std::uint64_t o, std::uint64_t count, std::uint16_t flags,
                std::vector<QPointF> &out) {
  // The cap comes before the reserve, so a damaged count cannot ask for more than a million
  // points' memory. On failure out may hold some of the points, and callers drop it.
  if (count > 1'000'000)
    return false;
  out.clear();
  out.reserve(static_cast<std::size_t>(count));
  if (flags & relative) {
    QPointF at(0, 0);
    // Reads one step and moves p past it. A byte with its top bit clear is a signed 7-bit number:
    // 0x7F is 127 - 128 = -1. With the top bit set, two bytes hold a signed 15-bit number, high
    // byte first: 0x81 0x00 is 256, and 0xFF 0xFE is 32766 - 32768 = -2.
    auto value = [&](std::uint64_t &p, double &v) {
      if (!d.has(p, 1))
        return false;
      const std::uint8_t b = d.u8(p);
      if (b & 0x80) {
        if (!d.has(p, 2))
          return false;
        int raw = (b & 0x7f) << 8 | d.u8(p + 1);
        if (raw & 0x4000)
          raw -= 0x8000;
        v = raw;
        p += 2;
      } else {
        v = (b & 0x40) ? b - 0x80 : b;
        p += 1;
      }
      return true;
    };
    std::uint64_t p = o;
    for (std::uint64_t i = 0; i < count; ++i) {
      double dx = 0, dy = 0;
      if (!value(p, dx) || !value(p, dy))
        return false;
      // The first step counts from the origin, so it is in effect absolute: steps (10, 5) and (-3,
      // 2) give the points (10, 5) and (7, 7).
      at += QPointF(dx, dy);
      out.push_back(at);
    }
    return true;
  }
  // Four bytes hold two 16-bit integers, eight hold two floats. The whole run is checked once
  // here, so the loop below needs no checks of its own.
  const std::uint64_t each = (flags & compressed) ? 4 : 8;
  if (!d.has(o, count * each))
    return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = o + i * each;
    out.push_back((flags & compressed) ? QPointF(d.i16(at), d.i16(at + 2))
                                       : QPointF(d.f32(at), d.f32(at + 4)));
  }
  // One NaN or infinite coordinate refuses the whole list, because it would spoil the bounds of
  // the path built from it.
  return std::all_of(out.begin(), out.end(),
                     [](const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
}

// Reads x, y, width and height, as 16-bit integers (8 bytes) when small or as floats (16 bytes). A
// negative width or height is passed on as it is; callers that need a proper rectangle normalise
// it.
bool readrect(Bytes d, std::uint64_t o, bool small, QRectF &out) {
  if (small) {
    if (!d.has(o, 8))
      return false;
    out = QRectF(d.i16(o), d.i16(o + 2), d.i16(o + 4), d.i16(o + 6));
    return true;
  }
  if (!d.has(o, 16))
    return false;
  out = QRectF(d.f32(o), d.f32(o + 4), d.f32(o + 8), d.f32(o + 12));
  return std::isfinite(out.x()) && std::isfinite(out.y()) && std::isfinite(out.width()) &&
         std::isfinite(out.height());
}

// Six floats, 24 bytes, in QTransform's own order: x' = m11 * x + m21 * y + dx and y' = m12 * x +
// m22 * y + dy.
QTransform readmatrix(Bytes d, std::uint64_t o) {
  return QTransform(d.f32(o), d.f32(o + 4), d.f32(o + 8), d.f32(o + 12), d.f32(o + 16),
                    d.f32(o + 20));
}

// A cardinal spline through points as Bézier segments.
QPainterPath curve(const std::vector<QPointF> &p, double tension, bool closed) {
  QPainterPath path;
  const std::size_t n = p.size();
  if (n < 2)
    return path;
  // For points (0, 0), (6, 0), (6, 6), open, at tension 0.5, t is 1/6. The first segment's control
  // points are (0, 0) + (6, 0) / 6 = (1, 0) and (6, 0) - (6, 6) / 6 = (5, -1). A tension of 0 puts
  // the control points on the ends, which gives straight lines.
  const double t = tension / 3;
  // Neighbours beyond the ends: a closed curve wraps round, an open one repeats its end point.
  // Size is added before the second modulo because -1 % size is -1 in C++.
  auto at = [&](std::ptrdiff_t i) {
    const auto size = static_cast<std::ptrdiff_t>(n);
    if (closed)
      return p[static_cast<std::size_t>((i % size + size) % size)];
    return p[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, size - 1))];
  };
  path.moveTo(p[0]);
  // A closed curve has one segment more, from the last point back to the first. Segment s becomes
  // path elements 3s + 1 to 3s + 3, and record() counts on this when it draws part of a curve.
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    const auto i = static_cast<std::ptrdiff_t>(s);
    const QPointF c1 = at(i) + t * (at(i + 1) - at(i - 1));
    const QPointF c2 = at(i + 1) - t * (at(i + 2) - at(i));
    path.cubicTo(c1, c2, at(i + 1));
  }
  if (closed)
    path.closeSubpath();
  return path;
}

std::optional<QPainterPath> readpath(Bytes d) {
  // The number of points is at 4, the flags at 8 and the points from 12; one type byte for each
  // point, plain or run-length encoded, comes after them.
  if (!d.has(0, 12))
    return std::nullopt;
  const std::uint64_t count = d.u32(4);
  const std::uint16_t flags = static_cast<std::uint16_t>(d.u32(8));
  std::vector<QPointF> points;
  if (!readpoints(d, 12, count, flags & (compressed | relative), points))
    return std::nullopt;
  std::uint64_t typesat = 12;
  if (flags & relative) {
    return std::nullopt; // the relative form's length is known only by reading it again
  }
  // The types start where the points end: five points of 16-bit integers put them at 12 + 5 * 4 =
  // 32.
  typesat += count * ((flags & compressed) ? 4 : 8);
  std::vector<std::uint8_t> types;
  types.reserve(points.size());
  // Pairs of bytes: a run length in the low six bits, then the type it repeats, so 0x03 0x01 makes
  // the next three points type 1. A run of zero adds nothing but still moves o on, so the loop
  // ends. If the data stops early, the comparison of sizes below refuses the path.
  if (flags & 0x1000) { // run-length encoded types
    std::uint64_t o = typesat;
    while (types.size() < points.size() && d.has(o, 2)) {
      const int run = d.u8(o) & 0x3f;
      for (int i = 0; i < run && types.size() < points.size(); ++i)
        types.push_back(d.u8(o + 1));
      o += 2;
    }
  } else {
    if (!d.has(typesat, count))
      return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i)
      types.push_back(d.u8(typesat + i));
  }
  if (types.size() != points.size())
    return std::nullopt;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int kind = types[i] & 0x07;
    // The first point starts a figure whatever its type says; otherwise Qt would draw a line to it
    // from the origin.
    if (kind == 0 || path.elementCount() == 0) {
      path.moveTo(points[i]);
    } else if (kind == 3 && i + 2 < points.size()) {
      // A Bézier segment takes three points. Moving i to the last of them makes the closing test
      // below look at that point's type: with types 0, 3, 3, 0x83 the 0x83 closes the figure. If
      // fewer than three points are left, they become lines.
      path.cubicTo(points[i], points[i + 1], points[i + 2]);
      i += 2;
    } else {
      path.lineTo(points[i]);
    }
    if (types[i] & 0x80)
      path.closeSubpath();
  }
  return path;
}

std::optional<Brush> readbrush(Bytes d) {
  // Twelve bytes are enough for the kind of brush at 4 and a solid colour at 8; the larger kinds
  // check their own length. A result of nullopt becomes Unknown in readobject(), so records that
  // use the brush fail.
  if (!d.has(0, 12))
    return std::nullopt;
  Brush b;
  switch (d.u32(4)) {
  case 0: // solid
    b.brush = QBrush(argb(d.u32(8)));
    return b;
  case 1: { // hatch
    if (!d.has(0, 20))
      return std::nullopt;
    const std::uint32_t style = d.u32(8);
    const QColor fore = argb(d.u32(12)), back = argb(d.u32(16));
    static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    // Qt paints just the lines of a pattern, so the colour between them is kept apart in
    // background and fill() lays it down first.
    if (style < 6) {
      b.brush = QBrush(fore, styles[style]);
      b.background = back;
    } else {
      // The percentage and texture hatches: their mix of the two colours.
      static const int percent[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
      // Styles 6 to 17 index the table: style 8 is percent[2], or 20, so a foreground of 255 over
      // a background of 0 mixes to 51. Styles from 18 up take half of both colours.
      const double f = style >= 6 && style < 18 ? percent[style - 6] / 100.0 : 0.5;
      auto mix = [&](int a, int c) { return static_cast<int>(std::lround(a * f + c * (1 - f))); };
      b.brush = QBrush(QColor(mix(fore.red(), back.red()), mix(fore.green(), back.green()),
                              mix(fore.blue(), back.blue()), mix(fore.alpha(), back.alpha())));
    }
    return b;
  }
  case 3: { // path gradient: shaded from the centre out to its boundary
    if (!d.has(0, 32))
      return std::nullopt;
    const std::uint32_t flags = d.u32(8);
    const QColor centre = argb(d.u32(16));
    const QPointF point(d.f32(20), d.f32(24));
    const std::uint64_t colours = d.u32(28);
    if (colours == 0 || !d.has(32, colours * 4))
      return std::nullopt;
    // Of the colours along the boundary, the first serves for the whole edge. The count was
    // checked to be at least one, and it is still needed to find the boundary behind the colours.
    const QColor outer = argb(d.u32(32));
    std::uint64_t o = 32 + colours * 4;
    std::vector<QPointF> boundary;
    // The boundary is either a path with its size in bytes before it or a list of float points
    // with its count before it.
    if (flags & 1) { // a path
      const std::uint64_t size = d.u32(o);
      const auto path = readpath(d.part(o + 4, size));
      if (!path)
        return std::nullopt;
      const QPolygonF poly = path->toFillPolygon();
      boundary.assign(poly.begin(), poly.end());
    } else if (!readpoints(d, o + 4, d.u32(o), 0, boundary)) {
      return std::nullopt;
    }
    if (boundary.empty() || !std::isfinite(point.x()) || !std::isfinite(point.y()))
      return std::nullopt;
    const QRectF box = QPolygonF(QList<QPointF>(boundary.begin(), boundary.end())).boundingRect();
    // The floor keeps the scale invertible when the boundary is a flat line or a single point.
    const double rx = std::max(box.width() / 2, 1e-6), ry = std::max(box.height() / 2, 1e-6);
    // A circle of radius 1 about the origin, which the brush's transform stretches to half the box
    // and then moves to the centre point: a box of 40 by 20 gives radii of 20 and 10. Beyond the
    // ellipse Qt's default spread carries on the outer colour.
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, centre);
    g.setColorAt(1, outer);
    b.brush = QBrush(g);
    b.brush.setTransform(QTransform::fromScale(rx, ry) *
                         QTransform::fromTranslate(point.x(), point.y()));
    b.gradient = true;
    return b;
  }
  case 4: { // linear gradient across its rectangle
    if (!d.has(0, 40))
      return std::nullopt;
    const std::uint32_t flags = d.u32(8);
    const std::int32_t wrap = d.i32(12);
    QRectF rect;
    if (!readrect(d, 16, false, rect))
      return std::nullopt;
    const QColor start = argb(d.u32(32)), end = argb(d.u32(36));
    QLinearGradient g(rect.left(), 0, rect.right(), 0);
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    // The optional parts begin at 48, with the matrix first when there is one; o has to be moved
    // past it before the blend is read.
    std::uint64_t o = 48;
    QTransform t;
    if (flags & 2) {
      if (!d.has(o, 24))
        return std::nullopt;
      t = readmatrix(d, o);
      o += 24;
    }
    // Blend positions: colours or factors at points along the gradient.
    if ((flags & 4) && d.has(o, 4)) {
      // All n positions come first and then the n colours, so with n = 3 the positions start at o
      // + 4 and the colours at o + 16. A count outside 2 to 1023, or one that runs past the data,
      // leaves the two end colours set above.
      const std::uint64_t n = d.u32(o);
      if (n >= 2 && n < 1024 && d.has(o + 4, n * 8)) {
        QGradientStops stops;
        for (std::uint64_t i = 0; i < n; ++i)
          stops.push_back(
              {std::clamp<double>(d.f32(o + 4 + i * 4), 0, 1), argb(d.u32(o + 4 + n * 4 + i * 4))});
        g.setStops(stops);
      }
    } else if ((flags & 8) && d.has(o, 4)) {
      const std::uint64_t n = d.u32(o);
      if (n >= 2 && n < 1024 && d.has(o + 4, n * 8)) {
        QGradientStops stops;
        for (std::uint64_t i = 0; i < n; ++i) {
          // In this form the second list holds factors, not colours: 0 gives the start colour, 1
          // the end colour, and 0.25 a quarter of the way between them.
          const double f = std::clamp<double>(d.f32(o + 4 + n * 4 + i * 4), 0, 1);
          const QColor c = QColor::fromRgbF(
              static_cast<float>(start.redF() + (end.redF() - start.redF()) * f),
              static_cast<float>(start.greenF() + (end.greenF() - start.greenF()) * f),
              static_cast<float>(start.blueF() + (end.blueF() - start.blueF()) * f),
              static_cast<float>(start.alphaF() + (end.alphaF() - start.alphaF()) * f));
          stops.push_back({std::clamp<double>(d.f32(o + 4 + i * 4), 0, 1), c});
        }
        g.setStops(stops);
      }
    }
    g.setSpread(wrap == 0   ? QGradient::RepeatSpread
                : wrap <= 3 ? QGradient::ReflectSpread
                            : QGradient::PadSpread);
    // The gradient runs along the rectangle's width, turned by its own
    // transform.
    b.brush = QBrush(g);
    // Kept as a mapping from the gradient to the world; fill() and stroke() append the rest of the
    // way to the output.
    b.brush.setTransform(t);
    b.gradient = true;
    return b;
  }
  default: // textures: not drawn here
    return std::nullopt;
  }
}

std::optional<Pen> readpen(Bytes d) {
  if (!d.has(0, 20))
    return std::nullopt;
  Pen pen;
  // The optional fields lie from 20 on in the order of their flag bits, and the brush follows the
  // last of them. So o must move past a field even when its value is not used. With flags 0x22 the
  // cap is at 20, the style at 24 and the brush at 28.
  const std::uint32_t flags = d.u32(8);
  const std::uint32_t unit = d.u32(12);
  pen.width = d.f32(16);
  // Unit 0 makes the width grow with the world transform; for other units stroke() takes it as
  // device pixels.
  pen.world = unit == 0;
  if (!std::isfinite(pen.width))
    return std::nullopt;
  std::uint64_t o = 20;
  auto capof = [](std::int32_t c) {
    switch (c) {
    case 1:
    case 0x11:
      return Qt::SquareCap;
    case 2:
    case 0x12:
      return Qt::RoundCap;
    default:
      return Qt::FlatCap;
    }
  };
  if (flags & 0x1)
    o += 24; // its own transform
  if (flags & 0x2)
    pen.cap = capof(d.i32(o)), o += 4;
  if (flags & 0x4)
    o += 4; // end cap: Qt has one cap for both ends
  if (flags & 0x8) {
    const std::uint32_t join = d.u32(o);
    pen.join = join == 1 ? Qt::BevelJoin : join == 2 ? Qt::RoundJoin : Qt::MiterJoin;
    o += 4;
  }
  if (flags & 0x10)
    pen.miter = d.f32(o), o += 4;
  // Stays 0, a solid line, when the field is absent.
  std::int32_t style = 0;
  if (flags & 0x20)
    style = d.i32(o), o += 4;
  if (flags & 0x40)
    o += 4; // dash cap
  if (flags & 0x80)
    o += 4; // dash offset
  if (flags & 0x100) {
    const std::uint64_t n = d.u32(o);
    if (n > 64 || !d.has(o + 4, n * 4))
      return std::nullopt;
    // The lower limit keeps the period that stroke() divides by above zero. A NaN turns into 0.1
    // as well, because std::max returns its first argument when the comparison fails.
    for (std::uint64_t i = 0; i < n; ++i)
      pen.dashes.push_back(std::max(0.1f, d.f32(o + 4 + i * 4)));
    o += 4 + n * 4;
  }
  // The stock styles replace dashes read above, and they are kept just for style 5. Lengths are in
  // pen widths: style 1 on a pen 2 wide draws 6 and skips 2.
  switch (style) {
  case 1:
    pen.dashes = {3, 1};
    break;
  case 2:
    pen.dashes = {1, 1};
    break;
  case 3:
    pen.dashes = {3, 1, 1, 1};
    break;
  case 4:
    pen.dashes = {3, 1, 1, 1, 1, 1};
    break;
  case 5:
    break; // custom: the dashes read above
  default:
    pen.dashes.clear();
    break;
  }
  // Qt wants dashes and gaps in pairs, so an odd list has its last entry doubled: {3, 1, 2}
  // becomes {3, 1, 2, 2}.
  if (pen.dashes.size() % 2)
    pen.dashes.push_back(pen.dashes.back());
  if (flags & 0x200)
    o += 4; // alignment
  if (flags & 0x400) {
    const std::uint64_t n = d.u32(o);
    o += 4 + n * 4;
  }
  // This block and the next carry their own size and are skipped whole. The size is widened before
  // the addition, since 4 + 0xFFFFFFFE would wrap to 2 in 32 bits and get past the length check
  // below.
  if (flags & 0x800)
    o += 4 + std::uint64_t{d.u32(o)};
  if (flags & 0x1000)
    o += 4 + std::uint64_t{d.u32(o)};
  if (!d.has(o, 12))
    return std::nullopt;
  // The rest of the data has the layout of a brush object. If that brush cannot be read, the pen
  // as a whole is refused.
  const auto brush = readbrush(d.part(o, d.size() - o));
  if (!brush)
    return std::nullopt;
  pen.brush = *brush;
  return pen;
}

// Two shapes combined as GDI+ combines regions and clips: 0 replace,
// 1 intersect, 2 union, 3 exclusive or, 4 exclude (a less b), 5 complement
// (b less a).
QPainterPath combined(const QPainterPath &a, const QPainterPath &b, int mode) {
  switch (mode) {
  case 0:
    return b;
  case 1:
    return a.intersected(b);
  case 2:
    return a.united(b);
  case 3:
    return a.subtracted(b).united(b.subtracted(a));
  case 4:
    return a.subtracted(b);
  // Callers keep the mode between 0 and 5, so this branch stands for 5.
  default:
    return b.subtracted(a);
  }
}

// A region's node tree, in world coordinates; depth guards a damaged file.
bool readnode(Bytes d, std::uint64_t &o, QPainterPath &out, int depth) {
  // On success o is left just past the node, which is how a parent finds its second child. A level
  // of nesting costs a file just four bytes, so without the limit of 64 a small one could use up
  // the stack.
  if (depth > 64 || !d.has(o, 4))
    return false;
  const std::uint32_t type = d.u32(o);
  o += 4;
  switch (type) {
  case 0x10000000: { // rectangle
    QRectF r;
    if (!readrect(d, o, false, r))
      return false;
    o += 16;
    out = QPainterPath();
    out.addRect(r.normalized());
    return true;
  }
  case 0x10000001: { // path
    const std::uint64_t size = d.u32(o);
    const auto path = readpath(d.part(o + 4, size));
    if (!path)
      return false;
    // The stated size moves o on, whatever part of it readpath() made use of.
    o += 4 + size;
    out = *path;
    return true;
  }
  case 0x10000002: // empty
    out = QPainterPath();
    return true;
  case 0x10000003: // infinite
    out = QPainterPath();
    // A large rectangle stands for the infinite region, so that combining it with other shapes
    // works as usual. At a scale of 1 its edges at 4e6 lie within farthest, and fill() does not
    // drop it.
    out.addRect(QRectF(-4e6, -4e6, 8e6, 8e6));
    return true;
  default:
    break;
  }
  if (type < 1 || type > 5)
    return false;
  // The node's number is also the mode for combined(), with its two operands following in order:
  // type 2, rectangle, rectangle is the union of both rectangles.
  QPainterPath left, right;
  if (!readnode(d, o, left, depth + 1) || !readnode(d, o, right, depth + 1))
    return false;
  out = combined(left, right, static_cast<int>(type));
  return true;
}

std::optional<QImage> readbitmap(Bytes d) {
  if (!d.has(0, 28) || d.u32(4) != 1)
    return std::nullopt;
  const std::int32_t width = d.i32(8), height = d.i32(12), stride = d.i32(16);
  const std::uint32_t format = d.u32(20), kind = d.u32(24);
  // Bounds the image allocated below to 16384 * 16384 * 4 bytes, which is 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return std::nullopt;
  const Bytes data = d.part(28, d.size() - 28);
  if (kind == 1) { // PNG, JPEG, GIF...
    QImage image = QImage::fromData(data.data(), static_cast<int>(data.size()));
    if (image.isNull())
      return std::nullopt;
    return image;
  }
  // The second byte of the format is the number of bits in a pixel: 0x18 in 0x00021808 is 24 and
  // 0x04 in 0x00030402 is 4.
  const int bits = static_cast<int>(format >> 8 & 0xff);
  std::uint64_t o = 0;
  QList<QRgb> palette;
  // The palette has its count at 4 and its colours from 8; the pixels start right after the last
  // colour.
  if (format & 0x00010000) { // indexed: its palette first
    const std::uint64_t n = data.u32(4);
    if (n > 256 || !data.has(8, n * 4))
      return std::nullopt;
    for (std::uint64_t i = 0; i < n; ++i)
      palette.push_back(data.u32(8 + i * 4));
    o = 8 + n * 4;
  }
  // Rows may be padded but not short: 5 pixels of 24 bits need 120 bits, so a stride of 16 bytes
  // (128 bits) passes. This and the check of the total size cover the pixel reads in the loop.
  const std::uint64_t rowbytes = static_cast<std::uint64_t>(std::abs(stride));
  if (rowbytes * 8 < static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) ||
      !data.has(o, rowbytes * static_cast<std::uint64_t>(height)))
    return std::nullopt;
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull())
    return std::nullopt;
  for (int y = 0; y < height; ++y) {
    const int row = stride < 0 ? height - 1 - y : y;
    const std::uint64_t at = o + rowbytes * static_cast<std::uint64_t>(row);
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<std::uint64_t>(x);
      QRgb c = 0;
      switch (format) {
      case 0x0026200A: // ARGB
        c = data.u32(at + ux * 4);
        break;
      // The image holds plain ARGB, so the alpha is divided out again: red 64 at alpha 128 becomes
      // 64 * 255 / 128 = 127. Alpha 0 is set apart to avoid dividing by it, and a component larger
      // than its alpha is held at 255.
      case 0x000E200B: { // premultiplied ARGB
        const QRgb p = data.u32(at + ux * 4);
        const int a = qAlpha(p);
        c = a == 0 ? 0
                   : qRgba(std::min(255, qRed(p) * 255 / a), std::min(255, qGreen(p) * 255 / a),
                           std::min(255, qBlue(p) * 255 / a), a);
        break;
      }
      case 0x00022009: // RGB, the top byte unused
        c = data.u32(at + ux * 4) | 0xff000000u;
        break;
      // The bytes are stored blue, green, red.
      case 0x00021808: // RGB in three bytes
        c = qRgb(data.u8(at + ux * 3 + 2), data.u8(at + ux * 3 + 1), data.u8(at + ux * 3));
        break;
      case 0x00030803:   // 8 bits indexed
      case 0x00030402:   // 4
      case 0x00030101: { // 1
        // The leftmost pixel is in the highest bits of a byte. At 4 bits, x = 3 is bit 12: byte 1,
        // shifted by 8 - 4 - 4 = 0, masked with 15. An index beyond the palette gives opaque
        // black.
        const std::uint64_t bit = ux * static_cast<std::uint64_t>(bits);
        const int byte = data.u8(at + bit / 8);
        const int index = (byte >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
        c = index < palette.size() ? palette[index] : 0xff000000u;
        break;
      }
      // An unknown format gives up at the first pixel, and the object becomes Unknown.
      default:
        return std::nullopt;
      }
      line[x] = c;
    }
  }
  return image;
}

std::optional<Font> readfont(Bytes d) {
  if (!d.has(0, 24))
    return std::nullopt;
  Font f;
  // The size is at 4, its unit at 8, the style bits at 12, the number of UTF-16 units in the name
  // at 20 and the name itself from 24. Names longer than 32 units refuse the font.
  f.size = d.f32(4);
  f.unit = d.u32(8);
  f.style = d.i32(12);
  const std::uint64_t length = d.u32(20);
  if (!d.has(24, length * 2) || !std::isfinite(f.size) || length > 32)
    return std::nullopt;
  for (std::uint64_t i = 0; i < length; ++i)
    f.family.append(QChar(d.u16(24 + i * 2)));
  return f;
}

// Decodes an object by its type number. A type with no case here, or data its reader refuses,
// gives Unknown, so a slot once written does not return to the empty monostate.
Object readobject(std::uint32_t type, Bytes d) {
  std::optional<Object> o;
  switch (type) {
  case 1:
    if (auto b = readbrush(d))
      o = *b;
    break;
  case 2:
    if (auto p = readpen(d))
      o = *p;
    break;
  case 3:
    if (auto p = readpath(d))
      o = *p;
    break;
  case 4: {
    // The tree of nodes starts after the first 8 bytes, and needs no count because its own
    // structure shows where it ends.
    std::uint64_t at = 8;
    Region r;
    if (d.has(0, 8) && readnode(d, at, r.path, 0))
      o = r;
    break;
  }
  case 5:
    if (auto i = readbitmap(d))
      o = *i;
    break;
  case 6:
    if (auto f = readfont(d))
      o = *f;
    break;
  case 7:
    if (d.has(0, 20))
      o = Format{d.u32(4), d.u32(12), d.u32(16)};
    break;
  default:
    break;
  }
  return o ? *o : Object(Unknown());
}

// A copy of the state that a restore brings back. The index is the file's own number for the
// entry, not its place in the list, and an absent clip means that there was none.
struct Saved {
  std::uint32_t index;
  QTransform world;
  std::uint32_t pageunit;
  double pagescale;
  std::optional<QPainterPath> clip;
};

} // namespace

struct EmfPlusPlayer::State {
  QPainter &painter;
  // Supplied by the caller and the last step of toout(). Its scale alone sizes pens and fonts that
  // are not in world units.
  QTransform devicetoout;
  QRectF output;
  double naturalscale;
  // Used until a header record brings a plausible value.
  double dpi = 96;
  bool seen = false;
  bool gdi = true; // the plain drawing records that come now are drawn
  // From here to clip is the state that Saved copies; a field added to it must also be saved in
  // both begin cases of record() and put back in its restore case.
  QTransform world;
  std::uint32_t pageunit = 2;
  double pagescale = 1;
  // Kept in output pixels, so a later change of the world or page transform does not move it. When
  // absent, drawing is limited by output alone.
  std::optional<QPainterPath> clip; // output coordinates
  // The slots are overwritten by object records and keep their contents through save and restore.
  std::array<Object, 64> objects;
  // An object arriving in parts: its id, the size it will have, its bytes.
  int pendingid = -1;
  std::uint64_t pendingsize = 0;
  QByteArray pending;
  std::vector<Saved> saved;

  State(QPainter &p, const QTransform &d, QRectF o, double n)
      : painter(p), devicetoout(d), output(o), naturalscale(n) {}

  // With points as the unit, a page scale of 2 and 96 dpi, the factor is 2 * 96 / 72, about 2.67.
  QTransform page() const {
    const double f = pagescale * unitpixels(pageunit, dpi);
    return QTransform::fromScale(f, f);
  }
  // Qt applies the leftmost matrix first, so this reads in the order a point travels.
  QTransform toout() const { return world * page() * devicetoout; }

  // Set up the painter for drawing in output pixels: clipped to the
  // output and the EMF+ clip. False when the mapping is junk.
  bool begin(const QTransform &t) {
    // Rejecting before the save keeps the painter's stack balanced: end() is due exactly when this
    // returned true. Callers treat false as drawn, so junk does not bring the plain records back.
    if (!finite(t) || scaleof(t) < 1e-9)
      return false;
    painter.save();
    // Both clips are in output pixels and Qt reads them through the current transform, so it must
    // be the identity before they are set. The rectangle replaces the painter's clip for the time
    // being, and the EMF+ clip then narrows it.
    painter.setTransform(QTransform());
    painter.setClipRect(output);
    if (clip)
      painter.setClipPath(*clip, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    return true;
  }
  void end() { painter.restore(); }

  // Null when the id is out of range, the slot is empty or it holds another kind of object. The
  // pointer leads into the table and is good until an object record rewrites that slot.
  template <class T> const T *get(std::uint32_t id) const {
    return id < objects.size() ? std::get_if<T>(&objects[id]) : nullptr;
  }
  std::optional<Brush> brushof(std::uint16_t flags, std::uint32_t id) const {
    // With this flag the id is itself the ARGB colour and the table is not consulted.
    if (flags & colourflag)
      return Brush{QBrush(argb(id)), Qt::transparent, false};
    if (const Brush *b = get<Brush>(id))
      return *b;
    return std::nullopt;
  }

  bool fill(const QPainterPath &shape, const Brush &b) {
    const QTransform t = toout();
    // The rectangle around the control points encloses the curves too. A shape that reaches beyond
    // farthest is dropped but reported as drawn, so the plain records do not try it instead.
    const QRectF bounds = t.mapRect(shape.controlPointRect());
    if (!std::isfinite(bounds.width()) || std::abs(bounds.left()) > farthest ||
        std::abs(bounds.right()) > farthest || std::abs(bounds.top()) > farthest ||
        std::abs(bounds.bottom()) > farthest)
      return true;
    if (!begin(t))
      return true;
    // The path is mapped here and the painter left on output pixels, so a hatch is not magnified
    // along with the shape.
    const QPainterPath out = t.map(shape);
    if (b.background.alpha() > 0)
      painter.fillPath(out, b.background);
    QBrush brush = b.brush;
    if (b.gradient)
      brush.setTransform(b.brush.transform() * t);
    painter.fillPath(out, brush);
    end();
    return true;
  }

  bool stroke(const QPainterPath &shape, const Pen &p) {
    const QTransform t = toout();
    const QRectF bounds = t.mapRect(shape.controlPointRect());
    if (!std::isfinite(bounds.width()) || std::abs(bounds.left()) > farthest ||
        std::abs(bounds.right()) > farthest || std::abs(bounds.top()) > farthest ||
        std::abs(bounds.bottom()) > farthest)
      return true;
    if (!begin(t))
      return true;
    // A single width in output pixels, taken from the mean scale: a pen 2 wide under a scale of 3
    // by 12 is drawn 2 * 6 = 12 wide in both directions.
    const double width = p.world ? p.width * scaleof(t) : p.width * scaleof(devicetoout);
    QBrush brush = p.brush.brush;
    if (p.brush.gradient)
      brush.setTransform(p.brush.brush.transform() * t);
    // The thinnest line is 0.75 pixels for a naturalscale up to 1 and grows with it beyond: at 4
    // it is 3 pixels.
    QPen pen(brush, std::max(width, std::max(1.0, naturalscale) * 0.75));
    pen.setCapStyle(p.cap);
    pen.setJoinStyle(p.join);
    pen.setMiterLimit(std::clamp(p.miter, 1.0, 50.0));
    // Estimates the number of dashes from the outline of the bounds: {3, 1} at a width of 2 has a
    // period of 8, and bounds of 400 by 100 give 1000 / 8 = 125. Periods of half a pixel or less,
    // or 20000 dashes and more, are drawn as a solid line to keep the work bounded.
    if (!p.dashes.isEmpty()) {
      double period = 0;
      for (qreal v : p.dashes)
        period += v * pen.widthF();
      if (period > 0.5 && 2 * (bounds.width() + bounds.height()) / period < 20000)
        pen.setDashPattern(p.dashes);
    }
    painter.strokePath(t.map(shape), pen);
    end();
    return true;
  }

  void combineclip(const QPainterPath &shape, int mode) {
    // The shape must already be in output pixels. Without a clip, the whole output stands in for
    // it, so that excluding a shape has something to cut from; the margin of 2 puts its edges
    // outside the visible area. Modes outside 0 to 5 leave the clip alone.
    QPainterPath whole;
    whole.addRect(output.adjusted(-2, -2, 2, 2));
    if (mode >= 0 && mode <= 5)
      clip = combined(clip ? *clip : whole, shape, mode);
  }

  bool text(const Font &f, const Brush &b, const QString &string, const QRectF &layout,
            const Format *format);
  bool driverstring(const Font &f, const Brush &b, Bytes d, std::uint16_t flags);
  bool image(std::uint32_t id, Bytes d, std::uint16_t flags, bool points);
  void object(std::uint16_t flags, Bytes d);
  // Plays one record; false when it is a drawing not understood.
  bool record(std::uint16_t type, std::uint16_t flags, Bytes d);
};

namespace {
QFont qfontof(const Font &f, double pixels) {
  QFont font(f.family.isEmpty() ? QStringLiteral("sans-serif") : f.family);
  // Where symbolfamilies() has names for this family, they take the place of the one set above.
  if (const QStringList families = symbolfamilies(f.family); !families.isEmpty())
    font.setFamilies(families);
  // Qt takes whole pixels and refuses sizes below 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(f.style & 1);
  font.setItalic(f.style & 2);
  font.setUnderline(f.style & 4);
  font.setStrikeOut(f.style & 8);
  font.setKerning(false);
  return font;
}
} // namespace

bool EmfPlusPlayer::State::text(const Font &f, const Brush &b, const QString &string,
                                const QRectF &layout, const Format *format) {
  const QTransform t = toout();
  const double s = scaleof(t);
  if (!finite(t) || s < 1e-9)
    return true;
  // A size in world units follows the whole transform, other units just the device's scale: 12
  // points at 96 dpi with a device scale of 2 are 16 * 2 = 32 pixels.
  const double pixels =
      f.unit == 0 ? f.size * s : f.size * unitpixels(f.unit, dpi) * scaleof(devicetoout);
  // Written as a negation so that a NaN size is turned away too.
  if (!(pixels >= 0.5) || !glyphsfit(t, pixels))
    return true;
  if (!begin(t))
    return true;
  const QFont font = qfontof(f, pixels);
  // Laid out in output pixels along the world's axes.
  painter.setTransform(QTransform::fromScale(1 / s, 1 / s) * t);
  painter.setFont(font);
  QBrush brush = b.brush;
  painter.setPen(QPen(brush, 0));
  const std::uint32_t flags = format ? format->flags : 0;
  const std::uint32_t align = format ? format->align : 0;
  const std::uint32_t linealign = format ? format->linealign : 0;
  int qflags = 0;
  qflags |= align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
  qflags |= linealign == 1 ? Qt::AlignVCenter : linealign == 2 ? Qt::AlignBottom : Qt::AlignTop;
  QRectF box(layout.x() * s, layout.y() * s, layout.width() * s, layout.height() * s);
  constexpr double big = 1e6;
  // No width means no limit. The box becomes very wide and is shifted so that the layout's x stays
  // the anchor: the middle of the box when centred, its right edge when aligned right. Height is
  // treated the same way below.
  if (layout.width() <= 0) {
    box.setWidth(big);
    if (align == 1)
      box.moveLeft(box.left() - big / 2);
    else if (align == 2)
      box.moveLeft(box.left() - big);
  } else if (!(flags & 0x1000)) {
    qflags |= Qt::TextWordWrap;
  }
  if (layout.height() <= 0) {
    box.setHeight(big);
    if (linealign == 1)
      box.moveTop(box.top() - big / 2);
    else if (linealign == 2)
      box.moveTop(box.top() - big);
  } else if (!(flags & 0x4000) && layout.width() > 0) {
    // The clip is cut to the box when both sides are given and flag 0x4000 is not set. It is set
    // under the text's own transform, so it turns with the text.
    painter.setClipRect(box, Qt::IntersectClip);
  }
  painter.drawText(box, qflags, string);
  end();
  return true;
}

bool EmfPlusPlayer::State::driverstring(const Font &f, const Brush &b, Bytes d, std::uint16_t) {
  if (!d.has(0, 16))
    return false;
  const std::uint32_t options = d.u32(4);
  const bool matrix = d.u32(8) != 0;
  const std::uint64_t count = d.u32(12);
  // Nothing to draw counts as drawn; the false results below let the plain records take over
  // instead.
  if (count == 0)
    return true;
  if (count > 100000 || !d.has(16, count * 2))
    return false;
  std::vector<std::uint32_t> glyphs(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i)
    glyphs[static_cast<std::size_t>(i)] = d.u16(16 + i * 2);
  // With option 4 there is one position for the whole string, otherwise one for each glyph. Five
  // glyphs put the positions at 26 and the matrix at 26 + 40 = 66, or at 34 when there is a single
  // position.
  const std::uint64_t positionsat = 16 + count * 2;
  const bool realized = options & 4;
  std::vector<QPointF> positions;
  if (!readpoints(d, positionsat, realized ? 1 : count, 0, positions))
    return false;
  QTransform extra;
  if (matrix) {
    const std::uint64_t at = positionsat + (realized ? 1 : count) * 8;
    if (!d.has(at, 24))
      return false;
    extra = readmatrix(d, at);
  }
  QString string;
  if (options & 1) { // the glyphs are characters
    for (std::uint32_t g : glyphs)
      string.append(QChar(static_cast<char16_t>(g)));
    string = symboltext(f.family, string);
  } else {
    // Glyph indices of a font we do not have are glyphs of no font here: the
    // plain records that stand for them may carry the characters.
    string = glyphtext(f.family, glyphs);
    if (string.isNull())
      return false;
  }
  const QTransform t = extra * toout();
  const double s = scaleof(t);
  if (!finite(t) || s < 1e-9)
    return true;
  const double pixels = f.unit == 0 ? f.size * scaleof(toout())
                                    : f.size * unitpixels(f.unit, dpi) * scaleof(devicetoout);
  if (!(pixels >= 0.5) || !glyphsfit(t, pixels))
    return true;
  if (!begin(t))
    return true;
  const QFont font = qfontof(f, pixels);
  painter.setTransform(QTransform::fromScale(1 / s, 1 / s) * t);
  painter.setFont(font);
  painter.setPen(QPen(b.brush, 0));
  // Separate positions can be used just when there is one character for each glyph; if the text
  // came out longer or shorter, it is drawn whole from the first position. The factor s undoes the
  // division in the painter's transform.
  if (realized || string.size() != static_cast<qsizetype>(count)) {
    painter.drawText(positions[0] * s, string);
  } else {
    for (qsizetype i = 0; i < string.size(); ++i)
      painter.drawText(positions[static_cast<std::size_t>(i)] * s, string.mid(i, 1));
  }
  end();
  return true;
}

bool EmfPlusPlayer::State::image(std::uint32_t id, Bytes d, std::uint16_t flags, bool points) {
  const QImage *image = get<QImage>(id);
  if (!image || !d.has(0, 24))
    return false;
  QRectF source;
  // The size of the source is a divisor in both branches below, so a zero is refused here.
  if (!readrect(d, 8, false, source) || source.width() == 0 || source.height() == 0)
    return false;
  QTransform place; // source pixels onto world
  // The three points are where the source's top left, top right and bottom left corners go. A
  // source of 100 by 50 at the origin with (10, 10), (210, 10) and (10, 110) gives m11 = 200 / 100
  // = 2, m22 = 100 / 50 = 2 and an offset of (10, 10).
  if (points) {
    std::vector<QPointF> p;
    if (d.u32(24) != 3 || !readpoints(d, 28, 3, flags & (compressed | relative), p))
      return false;
    const double m11 = (p[1].x() - p[0].x()) / source.width();
    const double m12 = (p[1].y() - p[0].y()) / source.width();
    const double m21 = (p[2].x() - p[0].x()) / source.height();
    const double m22 = (p[2].y() - p[0].y()) / source.height();
    place = QTransform(m11, m12, m21, m22, p[0].x() - m11 * source.x() - m21 * source.y(),
                       p[0].y() - m12 * source.x() - m22 * source.y());
  } else {
    QRectF dest;
    if (!readrect(d, 24, flags & compressed, dest))
      return false;
    place = QTransform::fromTranslate(-source.x(), -source.y()) *
            QTransform::fromScale(dest.width() / source.width(), dest.height() / source.height()) *
            QTransform::fromTranslate(dest.x(), dest.y());
  }
  const QTransform t = place * toout();
  if (!finite(t))
    return true;
  const QRectF bounds = t.mapRect(source);
  if (std::abs(bounds.left()) > farthest || std::abs(bounds.right()) > farthest ||
      std::abs(bounds.top()) > farthest || std::abs(bounds.bottom()) > farthest)
    return true;
  if (!begin(t))
    return true;
  // Set after begin(), so the clips stay in output pixels. The image is then drawn from source
  // onto the same rectangle, and the transform does the placing.
  painter.setTransform(t);
  painter.drawImage(source, *image, source);
  end();
  return true;
}

void EmfPlusPlayer::State::object(std::uint16_t flags, Bytes d) {
  // The low byte is the slot, bits 8 to 14 the type and the top bit marks a part: 0x0503 is a
  // bitmap for slot 3.
  const int id = flags & 0xff;
  const std::uint32_t type = flags >> 8 & 0x7f;
  if (id >= static_cast<int>(objects.size()))
    return;
  if (flags & 0x8000) { // one part of a larger object: the whole size, then the part
    if (!d.has(0, 4))
      return;
    // A part for another slot starts afresh and drops what was pending. The size is taken from the
    // first part; later parts repeat it, so their first four bytes are skipped too.
    if (pendingid != id) {
      pendingid = id;
      pendingsize = d.u32(0);
      pending.clear();
    }
    pending.append(reinterpret_cast<const char *>(d.data()) + 4,
                   static_cast<qsizetype>(d.size() - 4));
    // Wait for more until the stated size is reached. A stated size of 256 MiB or more is not
    // waited for, and the object is decoded from what has arrived.
    if (static_cast<std::uint64_t>(pending.size()) < pendingsize && pendingsize < (256u << 20))
      return;
    objects[static_cast<std::size_t>(id)] =
        readobject(type, Bytes(reinterpret_cast<const unsigned char *>(pending.constData()),
                               static_cast<std::size_t>(pending.size())));
    pendingid = -1;
    pending.clear();
    return;
  }
  // A last part may come without the flag, and then it has no size in front of its data.
  if (pendingid == id) { // the last part of a continued object
    pending.append(reinterpret_cast<const char *>(d.data()), static_cast<qsizetype>(d.size()));
    objects[static_cast<std::size_t>(id)] =
        readobject(type, Bytes(reinterpret_cast<const unsigned char *>(pending.constData()),
                               static_cast<std::size_t>(pending.size())));
    pendingid = -1;
    pending.clear();
    return;
  }
  objects[static_cast<std::size_t>(id)] = readobject(type, d);
}

bool EmfPlusPlayer::State::record(std::uint16_t type, std::uint16_t flags, Bytes d) {
  // The first word has many uses: a colour or brush, a pen for DrawPath, the number of points for
  // lines and Béziers, or the index of a saved state.
  const std::uint32_t a = d.u32(0);
  switch (type) {
  case plus_header:
    seen = true;
    if (d.u32(12) > 0 && d.u32(12) < 10000)
      dpi = d.u32(12);
    return true;
  case plus_object:
    object(flags, d);
    return true;
  case plus_clear:
    // The identity passes begin()'s test, so this fills the output within the current clip.
    if (begin(QTransform())) {
      painter.fillRect(output, argb(a));
      end();
    }
    return true;
  case plus_fillrects:
  case plus_drawrects: {
    const bool filled = type == plus_fillrects;
    // A fill has its brush before the count, while an outline has its pen in the flags, so the
    // rectangles start at 8 or at 4 with the count just before them.
    const std::uint64_t at = filled ? 8 : 4;
    const std::uint64_t count = d.u32(at - 4);
    const bool small = flags & compressed;
    if (count > 1'000'000 || !d.has(at, count * (small ? 8 : 16)))
      return false;
    QPainterPath shape;
    for (std::uint64_t i = 0; i < count; ++i) {
      QRectF r;
      // A rectangle with coordinates that are not finite is left out and the others are still
      // drawn.
      if (readrect(d, at + i * (small ? 8 : 16), small, r))
        shape.addRect(r);
    }
    if (filled) {
      const auto b = brushof(flags, a);
      // fill() and stroke() return true, so a false here means that the brush or pen was missing
      // and the plain records should draw.
      return b && fill(shape, *b);
    }
    const Pen *p = get<Pen>(flags & 0xff);
    return p && stroke(shape, *p);
  }
  case plus_fillpolygon: {
    std::vector<QPointF> pts;
    const auto b = brushof(flags, a);
    if (!b || !readpoints(d, 8, d.u32(4), flags, pts))
      return false;
    if (pts.size() < 2)
      return true;
    QPainterPath shape;
    shape.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
    shape.closeSubpath();
    shape.setFillRule(Qt::OddEvenFill);
    return fill(shape, *b);
  }
  case plus_drawlines:
  case plus_drawbeziers: {
    std::vector<QPointF> pts;
    const Pen *p = get<Pen>(flags & 0xff);
    if (!p || !readpoints(d, 4, a, flags, pts))
      return false;
    if (pts.size() < 2)
      return true;
    QPainterPath shape(pts[0]);
    if (type == plus_drawlines) {
      for (std::size_t i = 1; i < pts.size(); ++i)
        shape.lineTo(pts[i]);
      if (flags & closedflag)
        shape.closeSubpath();
    } else {
      // After the starting point, three points make a curve: 7 points give two curves, and an
      // eighth would be left over and ignored.
      for (std::size_t i = 1; i + 2 < pts.size() + 0; i += 3)
        shape.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    }
    return stroke(shape, *p);
  }
  case plus_fillellipse:
  case plus_drawellipse: {
    const bool filled = type == plus_fillellipse;
    QRectF r;
    if (!readrect(d, filled ? 4 : 0, flags & compressed, r))
      return false;
    QPainterPath shape;
    shape.addEllipse(r);
    if (filled) {
      const auto b = brushof(flags, a);
      return b && fill(shape, *b);
    }
    const Pen *p = get<Pen>(flags & 0xff);
    return p && stroke(shape, *p);
  }
  case plus_fillpie:
  case plus_drawpie:
  case plus_drawarc: {
    const bool filled = type == plus_fillpie;
    const std::uint64_t at = filled ? 4 : 0;
    QRectF r;
    if (!d.has(at, 8) || !readrect(d, at + 8, flags & compressed, r))
      return false;
    const double start = d.f32(at), sweep = d.f32(at + 4);
    if (!std::isfinite(start) || !std::isfinite(sweep))
      return false;
    // GDI+ turns clockwise on a y-down page; Qt counter-clockwise.
    QPainterPath shape;
    // Both angles are negated: a start of 0 and a sweep of 90 runs from the right edge down to the
    // bottom. The clamp allows ten full turns. An arc moves to its start first, while a pie lets
    // arcTo draw the line out from the centre.
    if (type == plus_drawarc) {
      shape.arcMoveTo(r, -start);
      shape.arcTo(r, -start, -std::clamp(sweep, -3600.0, 3600.0));
    } else {
      shape.moveTo(r.center());
      shape.arcTo(r, -start, -std::clamp(sweep, -3600.0, 3600.0));
      shape.closeSubpath();
    }
    if (filled) {
      const auto b = brushof(flags, a);
      return b && fill(shape, *b);
    }
    const Pen *p = get<Pen>(flags & 0xff);
    return p && stroke(shape, *p);
  }
  case plus_fillregion: {
    const Region *rg = get<Region>(flags & 0xff);
    const auto b = brushof(flags, a);
    return rg && b && fill(rg->path, *b);
  }
  case plus_fillpath: {
    const QPainterPath *path = get<QPainterPath>(flags & 0xff);
    const auto b = brushof(flags, a);
    return path && b && fill(*path, *b);
  }
  case plus_drawpath: {
    // Here the path takes the flags, so the pen's slot is in the first word.
    const QPainterPath *path = get<QPainterPath>(flags & 0xff);
    const Pen *p = get<Pen>(a);
    return path && p && stroke(*path, *p);
  }
  case plus_fillclosedcurve: {
    std::vector<QPointF> pts;
    const auto b = brushof(flags, a);
    if (!b || !readpoints(d, 12, d.u32(8), flags, pts))
      return false;
    QPainterPath shape = curve(pts, d.f32(4), true);
    shape.setFillRule((flags & windingflag) ? Qt::WindingFill : Qt::OddEvenFill);
    return fill(shape, *b);
  }
  case plus_drawclosedcurve:
  case plus_drawcurve: {
    std::vector<QPointF> pts;
    const Pen *p = get<Pen>(flags & 0xff);
    const bool closed = type == plus_drawclosedcurve;
    // A closed curve has its tension and then the count. An open one has the offset and the number
    // of segments in between, which moves the points from 8 to 16.
    const std::uint64_t at = closed ? 8 : 16;
    if (!p || !readpoints(d, at, d.u32(at - 4), flags, pts))
      return false;
    const double tension = d.f32(0);
    if (!std::isfinite(tension))
      return false;
    QPainterPath shape = curve(pts, tension, closed);
    if (!closed) { // the segments drawn: from offset, so many
      const std::uint64_t offset = d.u32(4), segments = d.u32(8);
      // The full curve is built first, so the cut ends keep the slopes their neighbours give them.
      // Point k is element 3k: offset 1 with 2 segments starts at element 3 and takes elements 4
      // to 9. The test also holds off curves of fewer than two points, which have no elements; a
      // range that does not fit leaves the whole curve.
      if (offset < pts.size() && segments > 0 && offset + segments < pts.size() + 0) {
        QPainterPath part;
        part.moveTo(shape.elementAt(static_cast<int>(offset * 3)));
        for (std::uint64_t i = offset; i < offset + segments; ++i) {
          const int e = static_cast<int>(1 + i * 3);
          part.cubicTo(shape.elementAt(e), shape.elementAt(e + 1), shape.elementAt(e + 2));
        }
        shape = part;
      }
    }
    return stroke(shape, *p);
  }
  case plus_drawimage:
    return image(flags & 0xff, d, flags, false);
  case plus_drawimagepoints:
    return image(flags & 0xff, d, flags, true);
  case plus_drawstring: {
    const Font *f = get<Font>(flags & 0xff);
    const auto b = brushof(flags, a);
    if (!f || !b || !d.has(0, 28))
      return false;
    const std::uint64_t length = d.u32(8);
    QRectF layout;
    if (!readrect(d, 12, false, layout) || length > 100000 || !d.has(28, length * 2))
      return false;
    QString s(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (std::uint64_t i = 0; i < length; ++i)
      s[static_cast<qsizetype>(i)] = QChar(d.u16(28 + i * 2));
    // A format slot that holds no format passes null, and text() then uses near alignment with
    // wrapping and clipping.
    return text(*f, *b, symboltext(f->family, s), layout, get<Format>(d.u32(4)));
  }
  case plus_drawdriverstring: {
    const Font *f = get<Font>(flags & 0xff);
    const auto b = brushof(flags, a);
    return f && b && driverstring(*f, *b, d, flags);
  }
  case plus_save:
  case plus_begincontainernoparams:
    saved.push_back({a, world, pageunit, pagescale, clip});
    return true;
  case plus_begincontainer: {
    QRectF dest, source;
    // With a rectangle that cannot be read, nothing is saved and the world stays as it is.
    if (!readrect(d, 0, false, dest) || !readrect(d, 16, false, source))
      return true;
    saved.push_back({d.u32(32), world, pageunit, pagescale, clip});
    if (source.width() != 0 && source.height() != 0) {
      // Maps source onto dest ahead of the world: a source of 100 by 100 at the origin and a dest
      // of 200 by 200 at (50, 0) take x = 10 to 10 * 2 + 50 = 70.
      const QTransform m =
          QTransform::fromTranslate(-source.x(), -source.y()) *
          QTransform::fromScale(dest.width() / source.width(), dest.height() / source.height()) *
          QTransform::fromTranslate(dest.x(), dest.y());
      if (finite(m))
        world = m * world;
    }
    return true;
  }
  case plus_restore:
  case plus_endcontainer:
    // Searches from the newest entry down. The match and those saved after it are dropped, so
    // restoring index 1 from a stack of 1, 2, 3 empties it; an index that is not found changes
    // nothing.
    for (std::size_t i = saved.size(); i-- > 0;)
      if (saved[i].index == a) {
        world = saved[i].world;
        pageunit = saved[i].pageunit;
        pagescale = saved[i].pagescale;
        clip = saved[i].clip;
        saved.resize(i);
        break;
      }
    return true;
  case plus_setworldtransform:
  case plus_multiplyworldtransform:
  case plus_translateworldtransform:
  case plus_scaleworldtransform:
  case plus_rotateworldtransform:
  case plus_resetworldtransform: {
    // Stays the identity for a reset, which then shares the assignment with the set record.
    QTransform m;
    if (type == plus_setworldtransform || type == plus_multiplyworldtransform)
      m = readmatrix(d, 0);
    else if (type == plus_translateworldtransform)
      m = QTransform::fromTranslate(d.f32(0), d.f32(4));
    else if (type == plus_scaleworldtransform)
      m = QTransform::fromScale(d.f32(0), d.f32(4));
    else if (type == plus_rotateworldtransform)
      m = QTransform().rotate(d.f32(0));
    if (!finite(m))
      return true;
    // By default the new transform acts before the world's, with appendflag after it. On a world
    // that doubles, a translation by 10 moves the result by 20 in the first case and by 10 in the
    // second.
    if (type == plus_setworldtransform || type == plus_resetworldtransform)
      world = m;
    else if (flags & appendflag)
      world = world * m;
    else
      world = m * world;
    return true;
  }
  case plus_setpagetransform: {
    const float scale = d.f32(0);
    // A zero or negative scale would flatten or turn the page, so the record is passed over and
    // the old unit stays as well.
    if (std::isfinite(scale) && scale > 0) {
      pageunit = flags & 0xff;
      pagescale = scale;
    }
    return true;
  }
  case plus_resetclip:
    clip.reset();
    return true;
  case plus_setcliprect:
  case plus_setclippath:
  case plus_setclipregion: {
    QPainterPath shape;
    if (type == plus_setcliprect) {
      QRectF r;
      if (!readrect(d, 0, false, r))
        return true;
      shape.addRect(r.normalized());
    } else if (type == plus_setclippath) {
      const QPainterPath *path = get<QPainterPath>(flags & 0xff);
      if (!path)
        return true;
      shape = *path;
    } else {
      const Region *rg = get<Region>(flags & 0xff);
      if (!rg)
        return true;
      shape = rg->path;
    }
    // The shape is fixed in output pixels by the transform in force now. Bits 8 to 11 of the flags
    // hold the mode of combination.
    const QTransform t = toout();
    if (finite(t))
      combineclip(t.map(shape), flags >> 8 & 0xf);
    return true;
  }
  case plus_offsetclip:
    if (clip) {
      const QTransform t = toout();
      // Subtracting where the origin lands removes the translation and leaves the offset as a pure
      // shift: under a scale of 2, (5, 0) moves the clip by 10 pixels.
      const QPointF o = t.map(QPointF(d.f32(0), d.f32(4))) - t.map(QPointF(0, 0));
      if (std::isfinite(o.x()) && std::isfinite(o.y()))
        clip->translate(o);
    }
    return true;
  case plus_strokefillpath:
    return false;
  default:
    return true; // rendering hints, comments and the like: nothing to draw
  }
}

EmfPlusPlayer::EmfPlusPlayer(QPainter &painter, const QTransform &devicetoout, QRectF output,
                             double naturalscale)
    : s_(std::make_unique<State>(painter, devicetoout, output, naturalscale)) {}

EmfPlusPlayer::~EmfPlusPlayer() = default;

bool EmfPlusPlayer::gdidraws() const {
  // Until a header has been met the file counts as a plain metafile and its records draw; after
  // that the last EMF+ record played decides.
  return !s_->seen || s_->gdi;
}

void EmfPlusPlayer::play(Bytes records) {
  std::uint64_t o = 0;
  while (records.has(o, 12)) {
    const std::uint16_t type = records.u16(o), flags = records.u16(o + 2);
    const std::uint32_t size = records.u32(o + 4), datasize = records.u32(o + 8);
    // The size counts the 12 bytes of the record's own head, so a smaller one is damaged, and a
    // zero would keep the loop in place. Playing stops at the first bad record, with what was
    // drawn before it kept.
    if (size < 12 || !records.has(o, size) || datasize > size - 12)
      break;
    if (type == plus_header || s_->seen) {
      if (type == plus_getdc) {
        s_->gdi = true;
      } else {
        const bool drawn = s_->record(type, flags, records.part(o + 12, datasize));
        // A record that was handled silences the plain records that follow, and one that was not
        // lets them draw in its place. State changes count as handled, so the permission given by
        // plus_getdc lasts until the next EMF+ record.
        s_->gdi = !drawn;
      }
    }
    // Moves by the full size, not the data size, as a record may be padded after its data.
    o += size;
  }
}

// Tells whether a plain EMF record puts something on the page; other types, such as those that
// change state or create objects, give false. The gaps in the runs matter: 75 selects a clip
// region and 82 creates a font, so neither is listed.
bool emfrecorddraws(std::uint32_t type) {
  switch (type) {
  case 2: // polybezier .. polypolygon
  case 3:
  case 4:
  case 5:
  case 6:
  case 7:
  case 8:
  case 15: // setpixelv
  case 41: // anglearc .. pie
  case 42:
  case 43:
  case 44:
  case 45:
  case 46:
  case 47:
  case 53: // extfloodfill
  case 54: // lineto
  case 55: // arcto
  case 56: // polydraw
  case 62: // fillpath, strokeandfillpath, strokepath
  case 63:
  case 64:
  case 71: // fillrgn .. paintrgn
  case 72:
  case 73:
  case 74:
  case 76: // bitblt .. stretchdibits
  case 77:
  case 78:
  case 79:
  case 80:
  case 81:
  case 83: // exttextouta .. polydraw16
  case 84:
  case 85:
  case 86:
  case 87:
  case 88:
  case 89:
  case 90:
  case 91:
  case 92:
  case 96: // polytextouta, polytextoutw
  case 97:
  case 114: // alphablend
  case 116: // transparentblt
  case 118: // gradientfill
    return true;
  default:
    return false;
  }
}

} // namespace metafile
