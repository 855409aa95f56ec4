/*
 * Turns GDI drawing calls into QPainter output while keeping a device context, dc, with the
 * selected pen, brush, font, mapping, clip and current position. Shapes arrive in logical
 * coordinates and mostly pass through draw, which either gathers them in an open path or maps them
 * with logicaltooutput, applies the clip, fills and then strokes. The clip is kept in output
 * pixels and handed to the painter lazily: whatever changes it sets clipdirty_, and applyclip must
 * run before the painter's transform is set, because it may reset that transform. Mappings or
 * coordinates that are not finite or lie absurdly far out make a call draw nothing.
 */
#include "platform/picture/metafile/gdiplayer.h"

#include "platform/picture/metafile/textcodec.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPolygonF>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <limits>

namespace metafile {
namespace {

// Beyond this many output pixels a coordinate is junk, and Qt's rasteriser
// would spend long on it.
constexpr double farthest = 1e7;

// Tests the six affine terms against 1e9, a hundred times the coordinate limit, since a large
// offset may still be cancelled by the coordinates it is added to.
bool finite(const QTransform &t) {
  const double v[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
  return std::all_of(std::begin(v), std::end(v),
                     [](double x) { return std::isfinite(x) && std::abs(x) < farthest * 100; });
}

// The square root of the determinant's size is the mean scale of both axes: scaling by 4 and 9
// gives 6. A mapping that flattens the plane gives 0, which usable rejects.
double scaleof(const QTransform &t) {
  return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Recognises a closed rectangle: one move and four lines, with each side horizontal or vertical.
// The polygon's size is checked again because a path of five elements may hold a curve, which
// flattens to more points. rect is written only on success.
bool axisrect(const QPainterPath &path, QRectF &rect) {
  if (path.elementCount() != 5)
    return false;
  const QPolygonF poly = path.toFillPolygon();
  if (poly.size() != 5)
    return false;
  for (int i = 0; i < 4; ++i)
    if (poly[i].x() != poly[i + 1].x() && poly[i].y() != poly[i + 1].y())
      return false;
  rect = poly.boundingRect();
  return true;
}

// Black (for OR and XOR) or white (for AND) pixels of a bitmap leave the
// destination as it is: with a transparent destination those are the
// pixels the raster operation would not change.
QImage withoutcolour(const QImage &image, QRgb keyed) {
  // The format without premultiplied alpha lets the comparison below see the plain colour; the
  // mask leaves alpha out of it.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0xffffff) == (keyed & 0xffffff))
        line[x] = 0;
  }
  return out;
}

} // namespace

GdiPlayer::GdiPlayer(QPainter &painter, const QTransform &devicetoout, QSizeF pixelspermm,
                     QRectF output)
    : painter_(painter), devicetoout_(devicetoout), pixelspermm_(pixelspermm), output_(output) {
  painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
}

void GdiPlayer::setobject(std::size_t index, GdiObject object) {
  // A file whose header counts too few handles still names its objects:
  // the table grows, within the 16 bits a handle count has.
  if (index >= objects_.size() && index < 65536)
    objects_.resize(index + 1);
  if (index < objects_.size())
    objects_[index] = std::move(object);
}

// Finds the lowest empty slot, so handles freed by deleteobject are used again before higher ones.
// Without an empty slot the result is nullopt and the table is left as it is.
std::optional<std::size_t> GdiPlayer::freeslot() const {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (std::holds_alternative<std::monostate>(objects_[i]))
      return i;
  return std::nullopt;
}

// The pointer leads into the table itself, so it must not be kept across a setobject call, which
// may grow the table and move its entries.
const GdiObject *GdiPlayer::object(std::size_t index) const {
  return index < objects_.size() ? &objects_[index] : nullptr;
}

// The object is copied into dc, so deleting or replacing its slot later does not disturb what is
// selected. A region is not kept as an object: it replaces the clip at once, 5 being RGN_COPY. An
// empty slot or an index past the table changes nothing.
void GdiPlayer::selectobject(std::size_t index) {
  const GdiObject *o = object(index);
  if (!o)
    return;
  if (const auto *pen = std::get_if<Pen>(o))
    dc.pen = *pen;
  else if (const auto *brush = std::get_if<Brush>(o))
    dc.brush = *brush;
  else if (const auto *font = std::get_if<Font>(o))
    dc.font = *font;
  else if (const auto *region = std::get_if<Region>(o))
    selectclipregion(region, 5);
}

void GdiPlayer::selectstock(std::uint32_t index) {
  auto brush = [&](Brush::Kind kind, QColor c) {
    // Starting from a fresh Brush drops the hatch or image of the brush selected before; the pen
    // below is reset for the same reason.
    dc.brush = Brush();
    dc.brush.kind = kind;
    dc.brush.colour = c;
  };
  auto pen = [&](Pen::Style style, QColor c) {
    dc.pen = Pen();
    dc.pen.style = style;
    dc.pen.colour = c;
  };
  switch (index) {
  case white_brush:
    brush(Brush::solid, Qt::white);
    break;
  case ltgray_brush:
    brush(Brush::solid, QColor(192, 192, 192));
    break;
  case gray_brush:
    brush(Brush::solid, QColor(128, 128, 128));
    break;
  case dkgray_brush:
    brush(Brush::solid, QColor(64, 64, 64));
    break;
  case black_brush:
    brush(Brush::solid, Qt::black);
    break;
  case null_brush:
    brush(Brush::null, Qt::white);
    break;
  case white_pen:
    pen(Pen::solid, Qt::white);
    break;
  case black_pen:
    pen(Pen::solid, Qt::black);
    break;
  case null_pen:
    pen(Pen::null, Qt::black);
    break;
  case oem_fixed_font:
  case ansi_fixed_font:
  case ansi_var_font:
  case system_font:
  case device_default_font:
  case system_fixed_font:
  case default_gui_font:
    dc.font = Font();
    // A negative height asks text for an em size rather than a cell height, so -16 is an em of 16
    // logical units.
    dc.font.height = index == default_gui_font ? -11 : -16;
    dc.font.face =
        (index == oem_fixed_font || index == ansi_fixed_font || index == system_fixed_font)
            ? "monospace"
            : "sans-serif";
    break;
  case dc_brush:
    brush(Brush::solid, Qt::white);
    break;
  case dc_pen:
    pen(Pen::solid, Qt::black);
    break;
  default:
    break;
  }
}

void GdiPlayer::deleteobject(std::size_t index) {
  if (index < objects_.size())
    objects_[index] = std::monostate();
}

void GdiPlayer::savedc() {
  if (saved_.size() < 10000) // deeper is a damaged file; the extra saves are ignored
    saved_.push_back(dc);
}

// Negative numbers count back from the newest save and positive ones from the oldest: with three
// saves, -1 gives index 2 and 1 gives index 0. Zero or a number out of range is ignored. The state
// used and those saved after it are dropped. The path being built is not part of dc, so it stays
// as it is.
void GdiPlayer::restoredc(int relative) {
  std::int64_t index;
  if (relative < 0)
    index = static_cast<std::int64_t>(saved_.size()) + relative;
  else if (relative > 0)
    index = relative - 1;
  else
    return;
  if (index < 0 || index >= static_cast<std::int64_t>(saved_.size()))
    return;
  // The copy must come before the resize, which destroys the entry.
  dc = saved_[static_cast<std::size_t>(index)];
  saved_.resize(static_cast<std::size_t>(index));
  // The painter still holds the clip of the state just left.
  clipdirty_ = true;
}

void GdiPlayer::setmapmode(int mode) {
  if (mode >= mm_text && mode <= mm_anisotropic)
    dc.mapmode = mode;
}

// A zero extent is refused because pagetodevice divides by it. Negative extents are kept; they
// mirror the axis.
void GdiPlayer::setwindowext(QSizeF s) {
  if (s.width() != 0 && s.height() != 0)
    dc.winext = s;
}

void GdiPlayer::setviewportext(QSizeF s) {
  if (s.width() != 0 && s.height() != 0)
    dc.vpext = s;
}

namespace {
// Yields nothing for a zero denominator. A zero numerator gives a zero extent, which the setters
// then refuse, so in both cases the old extent stays.
std::optional<QSizeF> scaled(QSizeF ext, double xnum, double xdenom, double ynum, double ydenom) {
  if (xdenom == 0 || ydenom == 0)
    return std::nullopt;
  return QSizeF(ext.width() * xnum / xdenom, ext.height() * ynum / ydenom);
}
} // namespace

void GdiPlayer::scalewindowext(double xnum, double xdenom, double ynum, double ydenom) {
  if (const auto s = scaled(dc.winext, xnum, xdenom, ynum, ydenom))
    setwindowext(*s);
}

void GdiPlayer::scaleviewportext(double xnum, double xdenom, double ynum, double ydenom) {
  if (const auto s = scaled(dc.vpext, xnum, xdenom, ynum, ydenom))
    setviewportext(*s);
}

// Works out one scale for each axis and then an offset that puts the window origin on the viewport
// origin. The text mode, or an unknown one, keeps a scale of 1. When windowtooutput_ is set the
// map mode is passed over and the window extents are stretched over output_.
QTransform GdiPlayer::pagetodevice() const {
  double sx = 1, sy = 1;
  QPointF vporg = dc.vporg;
  if (windowtooutput_) {
    sx = output_.width() / dc.winext.width();
    sy = output_.height() / dc.winext.height();
    vporg = output_.topLeft();
  } else {
    double mm = 0; // millimetres a logical unit, for the fixed modes
    switch (dc.mapmode) {
    case mm_lometric:
      mm = 0.1;
      break;
    case mm_himetric:
      mm = 0.01;
      break;
    case mm_loenglish:
      mm = 0.254;
      break;
    case mm_hienglish:
      mm = 0.0254;
      break;
    case mm_twips:
      mm = 25.4 / 1440;
      break;
    case mm_isotropic:
    case mm_anisotropic:
      sx = dc.vpext.width() / dc.winext.width();
      sy = dc.vpext.height() / dc.winext.height();
      // Both axes take the smaller scale, each keeping its own sign: 2 and -3 become 2 and -2, so
      // y still runs upwards.
      if (dc.mapmode == mm_isotropic) {
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
      }
      break;
    default:
      break;
    }
    // The fixed modes have y pointing up, hence the minus. At 4 pixels a millimetre, 100 units of
    // 0.1 mm are 10 mm, so 40 pixels to the right or 40 upwards.
    if (mm > 0) {
      sx = pixelspermm_.width() * mm;
      sy = -pixelspermm_.height() * mm;
    }
  }
  // With window origin 10, scale 2 and viewport origin 5 the offset is 5 - 20 = -15, and logical
  // 10 lands on 20 - 15 = 5.
  return QTransform(sx, 0, 0, sy, vporg.x() - dc.winorg.x() * sx, vporg.y() - dc.winorg.y() * sy);
}

QTransform GdiPlayer::logicaltooutput() const {
  // Qt applies the left factor first: world, then page, then device to output. Another order would
  // scale the offsets wrongly.
  return dc.world * pagetodevice() * devicetoout_;
}

// Guards the code that inverts the mapping or divides by its scale; a caller that gets false gives
// up its drawing.
bool GdiPlayer::usable(const QTransform &t) const {
  return finite(t) && scaleof(t) > 1e-9;
}

// Builds the pen for a stroke made under transform t; outbounds is the shape's box in output
// pixels and decides how much stroking work is acceptable. A cosmetic pen has its width in output
// pixels, any other in logical units that the painter scales.
QPen GdiPlayer::qpen(const QTransform &t, const QRectF &outbounds) const {
  const Pen &p = dc.pen;
  QColor colour = p.colour;
  // 1 and 16 are R2_BLACK and R2_WHITE, which ignore the pen's own colour.
  if (dc.rop2 == 1)
    colour = Qt::black;
  else if (dc.rop2 == 16)
    colour = Qt::white;
  QPen pen(colour);
  const double scale = scaleof(t);
  // A pen of width 0 or 1 is a hairline: one pixel of the picture at its
  // natural size, so enlarging a small drawing keeps its outlines as
  // Windows shows them there. Wider pens scale with the picture, even below
  // a pixel: tiny clip art outlines its shapes with such pens, and a full
  // pixel of black would frame every shape.
  const bool thin = hairline();
  if (thin) {
    // Qt strokes a wider hairline as a shape, slowly when it reaches far
    // past the picture; a one-pixel one is clipped line by line.
    const QRectF near =
        output_.adjusted(-output_.width(), -output_.height(), output_.width(), output_.height());
    // near reaches one output width or height past each edge. Only an outline wholly inside it
    // gets the wider hairline.
    pen.setCosmetic(true);
    pen.setWidthF(near.contains(outbounds) ? std::max(1.0, naturalscale_) : 1.0);
  } else if (p.width * scale < 0.25) {
    // A wide pen shrunk to almost nothing keeps a quarter pixel: width 2 at scale 0.1 would be 0.2
    // pixels and is drawn at 0.25.
    pen.setCosmetic(true);
    pen.setWidthF(0.25);
  } else {
    pen.setWidthF(p.width);
  }
  pen.setCapStyle(p.cap);
  pen.setJoinStyle(p.join);
  if (p.join == Qt::MiterJoin)
    pen.setMiterLimit(5);
  // A plain pen dashes only when thin; wide ones draw solid. Dashes are in
  // pen widths for Qt.
  const bool dashable = p.geometric || thin || p.width * scale <= 1.0;
  QList<qreal> pattern;
  if (dashable) {
    const bool unit = !p.geometric; // one-pixel pens: the classic pixel counts
    switch (p.style) {
    case Pen::dash:
      pattern = unit ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
      break;
    case Pen::dot:
      pattern = unit ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
      break;
    case Pen::dashdot:
      pattern = unit ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
      break;
    case Pen::dashdotdot:
      pattern = unit ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
      break;
    case Pen::alternate:
      pattern = {1, 1};
      break;
    case Pen::userstyle:
      // Custom dashes come in the units of the width, so 6 at width 2 becomes 3 pen widths. The
      // floor of 0.1 keeps zero-length entries out, and a pen of width 0 gets no pattern and draws
      // solid.
      if (p.width > 0)
        for (double d : p.dashes)
          pattern.push_back(std::max(d / p.width, 0.1));
      break;
    default:
      break;
    }
  }
  if (pattern.size() >= 2) {
    double period = 0;
    for (qreal d : pattern)
      period += d;
    // Turns the period into output pixels: 18 and 6 with a one-pixel cosmetic pen make 24.
    period *= pen.isCosmetic() ? pen.widthF() : p.width * scale;
    // Dashing a huge outline in tiny steps takes forever: draw it solid.
    const double length = 2 * (outbounds.width() + outbounds.height());
    if (period > 0.5 && length / period < 20000) {
      // Qt wants dashes and gaps in pairs, so an odd list repeats its last entry: 3, 1, 2 becomes
      // 3, 1, 2, 2.
      if (pattern.size() % 2)
        pattern.push_back(pattern.back());
      pen.setDashPattern(pattern);
      // Round caps reach past the ends of each dash and would eat up the gaps of a plain pen.
      if (p.cap == Qt::RoundCap && !p.geometric)
        pen.setCapStyle(Qt::FlatCap);
    }
  }
  return pen;
}

// An unknown hatch number becomes a solid fill and a pattern without an image becomes its plain
// colour, so a damaged brush still fills the shape.
QBrush GdiPlayer::qbrush(const Brush &b) const {
  QBrush brush;
  switch (b.kind) {
  case Brush::solid:
    brush = QBrush(b.colour);
    break;
  case Brush::hatched: {
    static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    brush = QBrush(b.colour, b.hatch >= 0 && b.hatch < 6 ? styles[b.hatch] : Qt::SolidPattern);
    break;
  }
  case Brush::pattern:
    if (b.image.isNull())
      brush = QBrush(b.colour);
    else
      brush = QBrush(b.image);
    break;
  case Brush::null:
    return QBrush(Qt::NoBrush);
  }
  if (dc.rop2 == 1)
    brush.setColor(Qt::black);
  else if (dc.rop2 == 16)
    brush.setColor(Qt::white);
  return brush;
}

// t must be the transform the painter has at the moment: its inverse in the brush cancels it,
// which is what holds the pattern to output pixels.
void GdiPlayer::fillwith(const QPainterPath &path, const Brush &b, const QTransform &t) {
  if (b.kind == Brush::null)
    return;
  QBrush brush = qbrush(b);
  // Hatches and tiles keep their pixel size and lie on the output's grid.
  if (b.kind != Brush::solid)
    brush.setTransform(t.inverted());
  // The gaps between hatch lines show the background colour in opaque mode, so that goes down
  // first.
  if (b.kind == Brush::hatched && dc.bkmode == bk_opaque)
    painter_.fillPath(path, dc.bkcolour);
  painter_.fillPath(path, brush);
}

// The clip is in output pixels, so it is set under the identity transform, which then stays in
// place. When nothing has changed the transform is not touched either, so callers must set their
// own afterwards in both cases.
void GdiPlayer::applyclip() {
  if (!clipdirty_)
    return;
  painter_.setTransform(QTransform());
  QRectF rect;
  if (!dc.clip)
    painter_.setClipping(false);
  else if (axisrect(*dc.clip, rect))
    painter_.setClipRect(rect);
  else
    painter_.setClipPath(*dc.clip);
  clipdirty_ = false;
}

// While a path is open the shape is only collected, in logical coordinates and whatever fill,
// stroke or the raster operation say; it is mapped when the path is used.
void GdiPlayer::draw(const QPainterPath &shape, bool fill, bool stroke) {
  if (inpath_) {
    path_.addPath(shape);
    return;
  }
  if (dc.rop2 == 11) // R2_NOP
    return;
  const QTransform t = logicaltooutput();
  if (!usable(t))
    return;
  // The box of the control points encloses the curves too, so junk coordinates are found without
  // flattening the shape.
  const QRectF bounds = t.mapRect(shape.controlPointRect());
  if (!std::isfinite(bounds.width()) || !std::isfinite(bounds.height()) ||
      std::abs(bounds.left()) > farthest || std::abs(bounds.right()) > farthest ||
      std::abs(bounds.top()) > farthest || std::abs(bounds.bottom()) > farthest)
    return;
  applyclip();
  painter_.setTransform(t);
  QPainterPath path = shape;
  path.setFillRule(dc.polyfill == fill_winding ? Qt::WindingFill : Qt::OddEvenFill);
  // The fill goes first so that the inner half of the outline stays visible on top of it.
  if (fill)
    fillwith(path, dc.brush, t);
  if (stroke && dc.pen.style != Pen::null)
    painter_.strokePath(path, qpen(t, bounds));
}

void GdiPlayer::moveto(QPointF p) {
  dc.current = p;
  if (inpath_)
    path_.moveTo(p);
}

void GdiPlayer::lineto(QPointF p) {
  polylineto({p});
}

// Draws from the current position and moves it to the last point; polyline leaves it alone.
void GdiPlayer::polylineto(const std::vector<QPointF> &points) {
  if (points.empty())
    return;
  QPainterPath shape(dc.current);
  for (const QPointF &p : points)
    shape.lineTo(p);
  if (inpath_) {
    // A new figure starts only if the path does not already end at the current position, so
    // successive line calls join into one figure that can be closed and filled.
    if (path_.elementCount() == 0 || path_.currentPosition() != dc.current)
      path_.moveTo(dc.current);
    for (const QPointF &p : points)
      path_.lineTo(p);
  } else {
    draw(shape, false, true);
  }
  dc.current = points.back();
}

void GdiPlayer::polyline(const std::vector<QPointF> &points) {
  if (points.size() < 2)
    return;
  QPainterPath shape(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i)
    shape.lineTo(points[i]);
  draw(shape, false, true);
}

void GdiPlayer::polypolyline(const std::vector<std::vector<QPointF>> &lines) {
  QPainterPath shape;
  for (const auto &points : lines) {
    if (points.size() < 2)
      continue;
    shape.moveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
      shape.lineTo(points[i]);
  }
  draw(shape, false, true);
}

void GdiPlayer::polygon(const std::vector<QPointF> &points) {
  polypolygon({points});
}

// The polygons share one path so that the fill rule works across them: with the alternate rule, a
// polygon inside another cuts a hole. Drawn one by one they would simply cover each other.
void GdiPlayer::polypolygon(const std::vector<std::vector<QPointF>> &polygons) {
  QPainterPath shape;
  for (const auto &points : polygons) {
    if (points.size() < 2)
      continue;
    shape.moveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
      shape.lineTo(points[i]);
    shape.closeSubpath();
  }
  draw(shape, true, true);
}

// Each curve takes three points after the start, which is either the current position or the first
// point. Points left over are ignored: eight points with their own start give two curves and one
// unused point.
void GdiPlayer::polybezier(const std::vector<QPointF> &points, bool fromcurrent) {
  std::size_t i = fromcurrent ? 0 : 1;
  if (!fromcurrent && points.empty())
    return;
  const QPointF start = fromcurrent ? dc.current : points[0];
  QPainterPath shape(start);
  for (; i + 3 <= points.size(); i += 3)
    shape.cubicTo(points[i], points[i + 1], points[i + 2]);
  if (fromcurrent && inpath_) {
    if (path_.elementCount() == 0 || path_.currentPosition() != dc.current)
      path_.moveTo(dc.current);
    path_.connectPath(shape);
  } else {
    draw(shape, false, true);
  }
  // The end is taken from the curves really built, so leftover points do not move the position.
  if (fromcurrent)
    dc.current = shape.currentPosition();
}

void GdiPlayer::polydraw(const std::vector<QPointF> &points,
                         const std::vector<std::uint8_t> &types) {
  QPainterPath shape(dc.current);
  const std::size_t n = std::min(points.size(), types.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Bit 1 closes the figure; the remaining bits tell a move (6), a line (2) or a curve point
    // (4). A curve point without two more after it adds nothing.
    const int type = types[i] & 6;
    if (type == 6) {
      shape.moveTo(points[i]);
    } else if (type == 2) {
      shape.lineTo(points[i]);
    } else if (type == 4 && i + 2 < n) {
      shape.cubicTo(points[i], points[i + 1], points[i + 2]);
      i += 2;
    }
    // After a curve, i already stands on its third point, so the closing bit is read from there.
    if (types[i] & 1)
      shape.closeSubpath();
  }
  dc.current = shape.currentPosition();
  if (inpath_) {
    path_.addPath(shape);
    return;
  }
  draw(shape, false, true);
}

// A plain pen counts as a hairline up to width 1, but a geometric one only at width 0, because its
// width 1 scales with the picture.
bool GdiPlayer::hairline() const {
  const Pen &p = dc.pen;
  return p.style != Pen::null && ((!p.geometric && p.width <= 1) || p.width == 0);
}

// GDI draws a figure given by its bounding box inside the box's pixels: a
// one-pixel outline runs along the box's outermost pixels, so its centre
// lies half a pixel inside, and a figure without an outline leaves out its
// right and bottom pixels. Pixels are the picture's at its natural size.
// The advanced graphics mode and paths take the box as it is.
QRectF GdiPlayer::figurebox(QRectF r) const {
  r = r.normalized();
  if (inpath_ || dc.advanced)
    return r;
  const QTransform t = logicaltooutput();
  if (!usable(t) || t.m12() != 0 || t.m21() != 0)
    return r; // turned or sheared: no pixel rows to keep to
  QRectF o = t.mapRect(r);
  const double pixel = naturalscale_;
  // A box this small would shrink to nothing or turn inside out, so it is left alone.
  if (o.width() <= 2 * pixel || o.height() <= 2 * pixel)
    return r;
  // With a pixel of 1, a box from 0 to 10 becomes 0 to 9 without a pen and 0.5 to 9.5 with a
  // hairline. The box was mapped to the output first, so right and bottom are those seen there
  // even if the mapping mirrors.
  if (dc.pen.style == Pen::null) {
    o.adjust(0, 0, -pixel, -pixel);
  } else if (hairline()) {
    const double half = std::max(1.0, pixel) / 2;
    o.adjust(half, half, -half, -half);
  } else {
    return r;
  }
  // draw will apply the mapping again, so the box goes back to logical units.
  return t.inverted().mapRect(o);
}

void GdiPlayer::rectangle(QRectF r) {
  QPainterPath shape;
  shape.addRect(figurebox(r));
  draw(shape, true, true);
}

void GdiPlayer::roundrect(QRectF r, QSizeF corner) {
  QPainterPath shape;
  // corner is the full size of the corner ellipse, while Qt takes radii.
  shape.addRoundedRect(figurebox(r), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
  draw(shape, true, true);
}

void GdiPlayer::ellipse(QRectF r) {
  QPainterPath shape;
  shape.addEllipse(figurebox(r));
  draw(shape, true, true);
}

// start and end only give directions from the centre; they need not lie on the ellipse. An empty
// box draws nothing and leaves the current position alone.
void GdiPlayer::arc(QRectF box, QPointF start, QPointF end, ArcKind kind) {
  const QRectF b = box.normalized();
  if (b.width() <= 0 || b.height() <= 0)
    return;
  const QPointF c = b.center();
  // The angle of the ellipse point on the ray from the centre through p,
  // counter-clockwise as Qt counts with y down.
  auto angleof = [&](QPointF p) {
    // Dividing by height and width turns the ellipse into a circle. In a box 200 wide and 100
    // high, a point 100 right of and 50 above the centre gives 0.5 and 0.5, so 45 degrees.
    return std::atan2(-(p.y() - c.y()) / b.height(), (p.x() - c.x()) / b.width()) * 180 / M_PI;
  };
  const double a1 = angleof(start), a2 = angleof(end);
  // Adding 720 keeps the remainder positive: from 170 to -170 is -340 + 720 = 380, so 20 degrees.
  // Equal angles give 0, which means the full ellipse.
  double ccw = std::fmod(a2 - a1 + 720, 360);
  if (ccw <= 1e-9)
    ccw = 360;
  // Arcs run counter-clockwise on the output unless the direction was
  // turned; a mapping with y up turns the logical sense around.
  const QTransform t = logicaltooutput();
  const bool flipped = t.m11() * t.m22() - t.m12() * t.m21() < 0;
  // Qt takes a negative sweep as clockwise. A counter-clockwise 90 becomes -270 the other way
  // round, and a full turn stays -360 instead of falling to 0.
  const double sweep = (dc.clockwise != flipped) ? -(360 - ccw == 0 ? 360 : 360 - ccw) : ccw;
  QPainterPath shape;
  if (kind == ArcKind::pie) {
    shape.moveTo(c);
    shape.arcTo(b, a1, sweep);
    shape.closeSubpath();
  } else if (kind == ArcKind::arcto) {
    shape.moveTo(dc.current);
    shape.arcTo(b, a1, sweep);
  } else {
    shape.arcMoveTo(b, a1);
    shape.arcTo(b, a1, sweep);
    if (kind == ArcKind::chord)
      shape.closeSubpath();
  }
  if (kind == ArcKind::arcto) {
    dc.current = shape.currentPosition();
    if (inpath_) {
      // dc.current has already moved to the arc's end, so the path is compared with the shape's
      // first element, which holds the old position.
      if (path_.elementCount() == 0 || path_.currentPosition() != shape.elementAt(0))
        path_.moveTo(shape.elementAt(0));
      path_.connectPath(shape);
      return;
    }
  }
  const bool closed = kind == ArcKind::chord || kind == ArcKind::pie;
  draw(shape, closed, true);
}

void GdiPlayer::anglearc(QPointF centre, double radius, double start, double sweep) {
  if (!std::isfinite(start) || !std::isfinite(sweep) || radius <= 0)
    return;
  const QRectF b(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  const QTransform t = logicaltooutput();
  // A mapping that mirrors would turn the arc's direction around on the output, so both angles
  // change sign.
  if (t.m11() * t.m22() - t.m12() * t.m21() < 0)
    start = -start, sweep = -sweep;
  sweep = std::clamp(sweep, -3600.0, 3600.0);
  QPainterPath shape(dc.current);
  // arcTo also draws the line from the current position to the arc's start.
  shape.arcTo(b, std::fmod(start, 360), sweep);
  dc.current = shape.currentPosition();
  if (inpath_) {
    path_.addPath(shape);
    return;
  }
  draw(shape, false, true);
}

void GdiPlayer::setpixel(QPointF p, QColor c) {
  const QTransform t = logicaltooutput();
  if (!usable(t) || inpath_)
    return;
  const QPointF o = t.map(p);
  if (!output_.adjusted(-1, -1, 1, 1).contains(o))
    return;
  applyclip();
  // applyclip resets the transform only when the clip had changed, so it is set here as well: the
  // square is given in output pixels.
  painter_.setTransform(QTransform());
  const double side = std::max(1.0, scaleof(devicetoout_));
  painter_.fillRect(QRectF(o.x(), o.y(), side, side), c);
}

QFont GdiPlayer::qfont(double pixels) const {
  QFont font(dc.font.face.isEmpty() ? QStringLiteral("sans-serif") : dc.font.face);
  if (const QStringList families = symbolfamilies(dc.font.face); !families.isEmpty())
    font.setFamilies(families);
  // Qt's pixel size is a whole number; text makes up the lost fraction with glyphscale, so 10.4 is
  // set as 10 and scaled by 1.04.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setWeight(
      static_cast<QFont::Weight>(std::clamp(dc.font.weight == 0 ? 400 : dc.font.weight, 1, 1000)));
  font.setItalic(dc.font.italic);
  font.setUnderline(dc.font.underline);
  font.setStrikeOut(dc.font.strikeout);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Lays text out along a baseline in font units, then maps it with glyphscale and a frame that
// holds direction and origin. Positions come from the recorded advances if there are enough of
// them, otherwise from the font. Text in an open path is not added to it.
void GdiPlayer::text(const Text &t) {
  if (inpath_ || dc.rop2 == 11)
    return;
  const QTransform lt = logicaltooutput();
  if (!usable(lt))
    return;
  const bool indexed = !t.glyphs.empty();
  if (t.string.isEmpty() && !indexed) {
    if (t.options & 2 && !t.rect.isNull()) { // ETO_OPAQUE: a common way to fill a rectangle
      applyclip();
      painter_.setTransform(lt);
      painter_.fillRect(t.rect.normalized(), dc.bkcolour);
    }
    return;
  }
  const bool updatecp = dc.textalign & ta_updatecp;
  const QPointF reference = updatecp ? dc.current : t.reference;
  const QPointF origin = lt.map(reference);
  // Subtracting the mapped origin removes the offset, leaving the two unit axes on the output;
  // their lengths are the scales along x and y.
  const QPointF ex = lt.map(QPointF(1, 0)) - lt.map(QPointF(0, 0));
  const QPointF ey = lt.map(QPointF(0, 1)) - lt.map(QPointF(0, 0));
  const double sx = std::hypot(ex.x(), ex.y()), sy = std::hypot(ey.x(), ey.y());
  if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) || std::abs(origin.x()) > farthest ||
      std::abs(origin.y()) > farthest)
    return;

  // The font's size in output pixels: a cell height is made to fit the
  // font's ascent and descent.
  const double h = dc.font.height;
  double pixels = (h == 0 ? 16 * scaleof(devicetoout_) : std::abs(h) * sy);
  // Written as a negation so that a size that is not a number is rejected too.
  if (!(pixels >= 0.5) || pixels > 20000)
    return;
  QFont font = qfont(pixels);
  // A Windows core font drawn by a stand-in keeps its own vertical metrics
  // and average width: the stand-ins' tables differ though their advances
  // agree.
  const std::optional<CoreFontMetrics> core = corefontmetrics(dc.font.face);
  double ascent = 0, descent = 0;
  {
    const QFontMetricsF m(font);
    ascent = core ? core->ascent * font.pixelSize() : m.ascent();
    descent = core ? core->descent * font.pixelSize() : m.descent();
  }
  // A negative height is the em, so only the rounding of the font size is corrected. A positive
  // one is the whole cell: 20 pixels over an ascent and descent of 23 gives about 0.87.
  double glyphscale = pixels / font.pixelSize();
  if (h > 0 && ascent + descent > 0)
    glyphscale = pixels / (ascent + descent);
  // A font of given average width is stretched to it; Windows takes the
  // average of Latin fonts from their own tables and makes CJK fonts half
  // an em wide.
  if (dc.font.width != 0) {
    const QFontMetricsF m(font);
    double average = core ? core->average * font.pixelSize() : m.averageCharWidth();
    if (average <= 0 || average > 0.6 * font.pixelSize())
      average = 0.5 * font.pixelSize();
    // The wanted width is divided by glyphscale because the averages are measured before that
    // scaling. Width 6 at scale 2 and glyphscale 1 wants 12; against an average of 10 the stretch
    // is 120.
    const double wanted = std::abs(dc.font.width) * sx / glyphscale;
    const int stretch = static_cast<int>(std::lround(100 * wanted / average));
    font.setStretch(std::clamp(stretch, 25, 400));
  }
  // Measured only now, because the stretch changes the advances.
  const QFontMetricsF metrics(font);

  // Text runs left to right on the output and stands upright; a rotating
  // world transform turns it with it, as does the font's escapement.
  QPointF ux(1, 0);
  if (!dc.world.isIdentity() && sx > 0)
    ux = ex / sx;
  // A quarter turn from ux, so glyphs are never mirrored, even where the mapping is.
  const QPointF uy(-ux.y(), ux.x());
  // The escapement turns counter-clockwise in logical space, so a mapping
  // with y up turns it the other way on the output.
  const bool flipped = lt.m11() * lt.m22() - lt.m12() * lt.m21() < 0;
  // The escapement is in tenths of a degree, so 900 is a quarter turn. Qt turns clockwise for
  // positive angles with y down, hence the minus in the rotation.
  const double escapement = flipped ? -dc.font.escapement : dc.font.escapement;
  const QTransform frame = QTransform().rotate(-escapement / 10) *
                           QTransform(ux.x(), ux.y(), uy.x(), uy.y(), origin.x(), origin.y());

  // Positions along the baseline, in font units before glyphscale.
  // Glyph indices are the font's own: they are drawn from the font we
  // stand in for it, the nearest we can come to its glyphs.
  QRawFont raw;
  QList<quint32> indexes;
  QList<QPointF> glyphadvances;
  if (indexed) {
    raw = QRawFont::fromFont(font);
    if (!raw.isValid())
      return;
    // Fonts of PostScript outlines give no table to count their glyphs by;
    // an index past theirs then draws nothing.
    const QByteArray maxp = raw.fontTable("maxp");
    // Bytes 4 and 5 of the table hold the glyph count, high byte first: 1 and 2 make 258.
    const quint32 count = maxp.size() < 6
                              ? std::numeric_limits<quint32>::max()
                              : static_cast<quint8>(maxp[4]) << 8 | static_cast<quint8>(maxp[5]);
    for (std::uint32_t g : t.glyphs)
      indexes.push_back(g < count ? g : 0); // unknown: the font's missing-glyph box
    glyphadvances = raw.advancesForGlyphIndexes(indexes);
    if (glyphadvances.size() != indexes.size())
      return;
  }
  const qsizetype n = indexed ? indexes.size() : t.string.size();
  auto naturaladvance = [&](qsizetype i) {
    return indexed ? glyphadvances[i].x() : metrics.horizontalAdvance(t.string.at(i));
  };
  // xs[i] is where item i starts, and the extra last entry is the whole width.
  std::vector<double> xs(static_cast<std::size_t>(n) + 1, 0);
  const bool advances = t.dx.size() >= static_cast<std::size_t>(n);
  double natural = 0;
  for (qsizetype i = 0; i < n; ++i) {
    // Recorded advances are logical, so they go to output pixels and then back to font units: 10
    // at scale 2 and glyphscale 0.8 is 25.
    xs[static_cast<std::size_t>(i) + 1] =
        xs[static_cast<std::size_t>(i)] +
        (advances ? t.dx[static_cast<std::size_t>(i)] * sx / glyphscale : naturaladvance(i));
    if (indexed)
      natural += glyphadvances[i].x();
  }
  if (!indexed)
    natural = metrics.horizontalAdvance(t.string);
  const double width = advances ? xs.back() : natural;

  double x0 = 0, y0 = 0;
  const int horizontal = dc.textalign & 6;
  if (horizontal == ta_center)
    x0 = -width / 2;
  else if (horizontal == ta_right)
    x0 = -width;
  // y0 is the baseline's distance below the reference point: the ascent if that point is the top
  // of the cell, minus the descent if it is the bottom.
  const int vertical = dc.textalign & 24;
  if (vertical == ta_bottom)
    y0 = -descent;
  else if (vertical != ta_baseline)
    y0 = ascent;

  // This comes before save so that restore returns to the clip of dc and drops only the text's own
  // rectangle.
  applyclip();
  painter_.save();
  if (t.options & 4 && t.rect.isValid()) { // ETO_CLIPPED
    painter_.setTransform(lt);
    painter_.setClipRect(t.rect.normalized(), Qt::IntersectClip);
  }
  if (t.options & 2 && !t.rect.isNull()) { // ETO_OPAQUE
    painter_.setTransform(lt);
    painter_.fillRect(t.rect.normalized(), dc.bkcolour);
  }
  const QTransform glyphs = QTransform::fromScale(glyphscale, glyphscale) * frame;
  // A stand-in font wider than the writer's would run its glyphs into each
  // other at the recorded advances: such text is narrowed to fit them.
  double squeeze = 1;
  if (advances && width > 0 && natural > width * 1.02)
    squeeze = std::max(0.5, width / natural);
  // The squeeze narrows the glyphs but must not shift them, so positions below are divided by it.
  // With a natural width of 120 in a recorded 100 it is about 0.83. Without recorded advances it
  // stays 1.
  painter_.setTransform(QTransform::fromScale(squeeze, 1) * glyphs);
  painter_.setFont(font);
  if (dc.bkmode == bk_opaque && !(t.options & 2))
    painter_.fillRect(QRectF(x0 / squeeze, y0 - ascent, width / squeeze, ascent + descent),
                      dc.bkcolour);
  painter_.setPen(dc.textcolour);
  if (indexed) {
    QList<QPointF> positions;
    for (qsizetype i = 0; i < n; ++i)
      positions.push_back(QPointF(xs[static_cast<std::size_t>(i)] / squeeze, 0));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter_.drawGlyphRun(QPointF(x0 / squeeze, y0), run);
  } else if (!advances) {
    painter_.drawText(QPointF(x0, y0), t.string);
  } else {
    for (qsizetype i = 0; i < n; ++i) {
      // The two halves of a surrogate pair are one character and are drawn together at the first
      // half's position.
      const qsizetype length = t.string.at(i).isHighSurrogate() && i + 1 < n ? 2 : 1;
      painter_.drawText(QPointF((x0 + xs[static_cast<std::size_t>(i)]) / squeeze, y0),
                        t.string.mid(i, length));
      i += length - 1;
    }
  }
  painter_.restore();
  clipdirty_ = false;
  if (updatecp) {
    // Left-aligned text moves the position past its end, right-aligned
    // text to its start.
    const double end = horizontal == ta_right ? -width : horizontal == ta_center ? 0 : width;
    bool invertible = false;
    const QTransform back = lt.inverted(&invertible);
    // The end point goes through the glyph frame to the output and from there back to logical
    // units, so the next text continues along a turned baseline too. Centred text ends up at its
    // reference point.
    if (invertible)
      dc.current = back.map(glyphs.map(QPointF(end, 0)));
  }
}

void GdiPlayer::blit(QRectF dest, const QImage &source, QRectF from, std::uint32_t rop) {
  if (inpath_ || source.isNull() || from.width() == 0 || from.height() == 0)
    return;
  // These operations take no colour from the source image, so patblt does the work.
  switch (rop) {
  case patcopy:
  case patinvert:
  case patpaint:
  case blackness:
  case whiteness:
  case dstinvert:
    patblt(dest, rop);
    return;
  case nop:
    return;
  default:
    break;
  }
  const QTransform lt = logicaltooutput();
  if (!usable(lt))
    return;
  const QRectF bounds = lt.mapRect(dest);
  if (std::abs(bounds.left()) > farthest || std::abs(bounds.right()) > farthest ||
      std::abs(bounds.top()) > farthest || std::abs(bounds.bottom()) > farthest)
    return;
  QImage image = source;
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  // The bitwise operations are approximated: OR keeps the lighter value, AND multiplies, and XOR
  // paints the pixels that are not black. Operations not named here draw a plain copy.
  if (rop == srcpaint) {
    image = withoutcolour(source, 0);
    mode = QPainter::CompositionMode_Lighten;
  } else if (rop == srcand) {
    image = withoutcolour(source, 0xffffff);
    mode = QPainter::CompositionMode_Multiply;
  } else if (rop == srcinvert) {
    image = withoutcolour(source, 0);
  } else if (rop == notsrccopy) {
    image.invertPixels();
  }
  // Moves the source rectangle to the origin, scales it to the destination's size and shifts it
  // there. From x 10 to 60 onto 100 to 200: 10 goes to 0 and then 100, 60 to 50, 100 and then 200.
  // A negative destination size mirrors the image.
  const QTransform place =
      QTransform::fromTranslate(-from.x(), -from.y()) *
      QTransform::fromScale(dest.width() / from.width(), dest.height() / from.height()) *
      QTransform::fromTranslate(dest.x(), dest.y()) * lt;
  if (!finite(place))
    return;
  applyclip();
  painter_.setTransform(place);
  painter_.setCompositionMode(mode);
  // Target and source are the same rectangle because the transform already does the stretching.
  painter_.drawImage(from, image, from);
  // The mode stays on the painter, and the other drawing methods rely on finding it back at the
  // normal one.
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  (void)srccopy;
}

void GdiPlayer::patblt(QRectF dest, std::uint32_t rop) {
  if (inpath_ || rop == nop)
    return;
  const QTransform lt = logicaltooutput();
  if (!usable(lt))
    return;
  const QRectF bounds = lt.mapRect(dest.normalized());
  if (std::abs(bounds.left()) > farthest || std::abs(bounds.right()) > farthest ||
      std::abs(bounds.top()) > farthest || std::abs(bounds.bottom()) > farthest)
    return;
  applyclip();
  painter_.setTransform(lt);
  QPainterPath shape;
  shape.addRect(dest.normalized());
  if (rop == blackness) {
    painter_.fillPath(shape, Qt::black);
  } else if (rop == whiteness) {
    painter_.fillPath(shape, Qt::white);
  } else if (rop == dstinvert) {
    // This mode inverts what is already there; the black only supplies coverage.
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter_.fillPath(shape, Qt::black);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else {
    fillwith(shape, dc.brush, lt);
  }
}

void GdiPlayer::beginpath() {
  inpath_ = true;
  path_ = QPainterPath();
}

void GdiPlayer::abortpath() {
  inpath_ = false;
  path_ = QPainterPath();
}

void GdiPlayer::closefigure() {
  if (inpath_)
    path_.closeSubpath();
}

void GdiPlayer::fillpath(bool fill, bool stroke) {
  // Must be cleared before draw is called, or the shape would be added to the path again instead
  // of being painted.
  inpath_ = false;
  const QPainterPath shape = path_;
  path_ = QPainterPath();
  if (fill) { // a filled figure is closed
    // Open figures are closed only in this copy for the fill; the stroke below uses the original,
    // so their outline keeps its gap.
    QPainterPath closed;
    for (const QPolygonF &poly : shape.toSubpathPolygons())
      closed.addPolygon(poly), closed.closeSubpath();
    if (!stroke) {
      draw(closed, true, false);
      return;
    }
    draw(closed, true, false);
  }
  if (stroke)
    draw(shape, false, true);
}

void GdiPlayer::selectclippath(int mode) {
  inpath_ = false;
  const QTransform t = logicaltooutput();
  if (usable(t)) {
    // The path is mapped here with the mapping now in force, so later mapping changes do not move
    // the clip.
    QPainterPath shape = t.map(path_);
    shape.setFillRule(dc.polyfill == fill_winding ? Qt::WindingFill : Qt::OddEvenFill);
    combineclip(shape, mode);
  }
  path_ = QPainterPath();
}

// shape must be in output pixels. Without a clip, the output with a margin of two pixels stands
// for the unlimited area, so that there is something to cut from. A clip that has become empty is
// not the same as none: it hides what is drawn.
void GdiPlayer::combineclip(const QPainterPath &shape, int mode) {
  QPainterPath whole;
  whole.addRect(output_.adjusted(-2, -2, 2, 2));
  const QPainterPath current = dc.clip ? *dc.clip : whole;
  switch (mode) {
  case rgn_and:
    dc.clip = current.intersected(shape);
    break;
  // Without a clip everything shows already, so there is nothing to add.
  case rgn_or:
    if (dc.clip)
      dc.clip = current.united(shape);
    break;
  case rgn_xor:
    dc.clip = current.subtracted(shape).united(shape.subtracted(current));
    break;
  case rgn_diff:
    dc.clip = current.subtracted(shape);
    break;
  case rgn_copy:
    dc.clip = shape;
    break;
  default:
    break;
  }
  clipdirty_ = true;
}

void GdiPlayer::intersectcliprect(QRectF r) {
  const QTransform t = logicaltooutput();
  if (!usable(t))
    return;
  QPainterPath shape;
  shape.addRect(r.normalized());
  combineclip(t.map(shape), rgn_and);
}

void GdiPlayer::excludecliprect(QRectF r) {
  const QTransform t = logicaltooutput();
  if (!usable(t))
    return;
  QPainterPath shape;
  shape.addRect(r.normalized());
  combineclip(t.map(shape), rgn_diff);
}

void GdiPlayer::offsetclip(QPointF d) {
  if (!dc.clip)
    return;
  const QTransform t = logicaltooutput();
  if (!usable(t))
    return;
  // d is a distance, so the mapping's offset is taken out: 10 at scale 2 with offset 5 gives 25 -
  // 5 = 20.
  const QPointF o = t.map(d) - t.map(QPointF(0, 0));
  dc.clip->translate(o);
  clipdirty_ = true;
}

void GdiPlayer::selectclipregion(const Region *region, int mode) {
  if (!region) { // no region: back to no clipping (only a copy means that)
    if (mode == rgn_copy) {
      dc.clip.reset();
      clipdirty_ = true;
    }
    return;
  }
  // Regions are in device pixels, so the world and page mappings do not apply to them.
  combineclip(devicetoout_.map(region->path), mode);
}

void GdiPlayer::fillregion(const Region &region, const Brush &brush) {
  if (inpath_)
    return;
  applyclip();
  painter_.setTransform(devicetoout_);
  // The brush gets the same transform as the painter, as fillwith requires.
  fillwith(region.path, brush, devicetoout_);
}

void GdiPlayer::frameregion(const Region &region, const Brush &brush, QSizeF stroke) {
  if (inpath_)
    return;
  applyclip();
  painter_.setTransform(devicetoout_);
  QPen pen(qbrush(brush), std::max(1.0, std::abs(stroke.width())));
  // Simplifying merges overlapping parts of the region, so that only its outer edges and holes are
  // framed.
  painter_.strokePath(region.path.simplified(), pen);
}

void GdiPlayer::invertregion(const Region &region) {
  if (inpath_)
    return;
  applyclip();
  painter_.setTransform(devicetoout_);
  // As in patblt, the destination is inverted, and the normal mode must be set again afterwards.
  painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter_.fillPath(region.path, Qt::black);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace metafile
