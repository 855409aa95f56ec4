// Plays GDI drawing operations onto a QPainter: the device-context model
// both metafile formats share. Coordinates given to it are logical; it maps
// them through the world transform, the window/viewport mapping and the
// device-to-output transform its format sets up.
#pragma once

#include <QPainter>
#include <QString>
#include <vector>

#include "platform/picture/metafile/dcstate.h"

namespace metafile {

class GdiPlayer {
public:
  // devicetoout maps device units to the output's pixels; pixelspermm is
  // the reference device's resolution, which the fixed map modes use.
  GdiPlayer(QPainter &painter, const QTransform &devicetoout, QSizeF pixelspermm, QRectF output);

  DcState dc;

  // The object table. Indexes out of range are ignored.
  void resizetable(std::size_t size) { objects_.resize(size); }
  std::size_t tablesize() const { return objects_.size(); }
  void setobject(std::size_t index, GdiObject object);
  // The lowest free slot (WMF objects take it); none when the table is full.
  std::optional<std::size_t> freeslot() const;
  void selectobject(std::size_t index);
  void selectstock(std::uint32_t index);
  void deleteobject(std::size_t index);
  const GdiObject *object(std::size_t index) const;

  void savedc();
  void restoredc(int relative);

  // Mapping.
  void setmapmode(int mode);
  void setwindoworg(QPointF p) { dc.winorg = p; }
  void setwindowext(QSizeF s);
  void setviewportorg(QPointF p) { dc.vporg = p; }
  void setviewportext(QSizeF s);
  // The scale records: each extent times its numerator over its
  // denominator; a zero denominator leaves the extents as they were.
  void scalewindowext(double xnum, double xdenom, double ynum, double ydenom);
  void scaleviewportext(double xnum, double xdenom, double ynum, double ydenom);
  // Fixes the page mapping to the window: WMF maps its window onto the
  // output and ignores viewport records.
  void setwindowtooutput(bool on) { windowtooutput_ = on; }
  // Output pixels a pixel of the picture at its natural size.
  void setnaturalscale(double scale) { naturalscale_ = scale; }
  QTransform pagetodevice() const;
  QTransform logicaltooutput() const;

  // Drawing in logical coordinates; inside a path bracket the outlines go
  // into the path instead.
  void moveto(QPointF p);
  void lineto(QPointF p);
  void polyline(const std::vector<QPointF> &points);
  void polylineto(const std::vector<QPointF> &points);
  void polygon(const std::vector<QPointF> &points);
  void polypolygon(const std::vector<std::vector<QPointF>> &polygons);
  void polypolyline(const std::vector<std::vector<QPointF>> &lines);
  void polybezier(const std::vector<QPointF> &points, bool fromcurrent);
  void polydraw(const std::vector<QPointF> &points, const std::vector<std::uint8_t> &types);
  void rectangle(QRectF r);
  void roundrect(QRectF r, QSizeF corner);
  void ellipse(QRectF r);
  enum class ArcKind { arc, arcto, chord, pie };
  void arc(QRectF box, QPointF start, QPointF end, ArcKind kind);
  void anglearc(QPointF centre, double radius, double start, double sweep);
  void setpixel(QPointF p, QColor c);

  struct Text {
    QPointF reference;
    QString string;
    std::vector<std::uint32_t> glyphs; // glyph indices instead of a string
    std::vector<double> dx;            // advances in logical units, one per character
    int options = 0;
    QRectF rect;
  };
  void text(const Text &t);

  // A bitmap stretched over dest (logical) from source (bitmap pixels),
  // combined by the raster operation rop.
  void blit(QRectF dest, const QImage &image, QRectF source, std::uint32_t rop);
  // A raster operation that takes no source: the brush, black, white or
  // inverting the destination.
  void patblt(QRectF dest, std::uint32_t rop);

  // Paths.
  void beginpath();
  void endpath() { inpath_ = false; }
  void abortpath();
  void closefigure();
  void fillpath(bool fill, bool stroke);
  void selectclippath(int mode);

  // Clipping; rectangles are logical, regions in device units.
  void intersectcliprect(QRectF r);
  void excludecliprect(QRectF r);
  void offsetclip(QPointF d);
  void selectclipregion(const Region *region, int mode);
  void fillregion(const Region &region, const Brush &brush);
  void frameregion(const Region &region, const Brush &brush, QSizeF stroke);
  void invertregion(const Region &region);

  // The brush as the painter wants it, in device pixels for pattern tiles.
  QBrush qbrush(const Brush &b) const;

private:
  void draw(const QPainterPath &path, bool fill, bool stroke);
  void fillwith(const QPainterPath &path, const Brush &brush, const QTransform &t);
  void combineclip(const QPainterPath &shape, int mode);
  void applyclip();
  bool usable(const QTransform &t) const;
  QPen qpen(const QTransform &t, const QRectF &outbounds) const;
  // The pen draws one pixel of the picture wide whatever the mapping.
  bool hairline() const;
  // The box a rectangle or ellipse is drawn on, in logical units.
  QRectF figurebox(QRectF r) const;
  QFont qfont(double pixels) const;

  QPainter &painter_;
  QTransform devicetoout_;
  QSizeF pixelspermm_;
  QRectF output_;
  bool windowtooutput_ = false;
  double naturalscale_ = 1;
  std::vector<DcState> saved_;
  std::vector<GdiObject> objects_;
  bool inpath_ = false;
  QPainterPath path_;
  bool clipdirty_ = true;
};

} // namespace metafile
