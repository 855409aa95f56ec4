/*
 * Reads the headers of a 16-bit Windows metafile and replays its records, turning those it knows
 * into calls on a GdiPlayer, which does the drawing. readwmfheader comes first: it finds where the
 * records begin, the logical window and the size of the object table, and playwmf sets the player
 * up from these. playwmf then cuts the file into records and hands them one by one to WmfPlayer,
 * which decodes text, bitmaps and regions in helpers of their own. The device context and the
 * object table live in the GdiPlayer, so what a record does depends on the records played before
 * it.
 */
#include "platform/picture/metafile/wmf.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/picture/metafile/dib.h"
#include "platform/picture/metafile/gdiplayer.h"
#include "platform/picture/metafile/textcodec.h"
#include "platform/text/sjiscodec.h"

namespace metafile {
namespace {

// Function codes as a record holds them in bytes 4 and 5. In meta_lineto, 0x0213, the high byte 2
// is the number of 16-bit parameters. Codes missing here fall to the default case of play and draw
// nothing.
enum : std::uint16_t {
  meta_eof = 0x0000,
  meta_setbkcolor = 0x0201,
  meta_setbkmode = 0x0102,
  meta_setmapmode = 0x0103,
  meta_setrop2 = 0x0104,
  meta_setpolyfillmode = 0x0106,
  meta_settextcolor = 0x0209,
  meta_setwindoworg = 0x020B,
  meta_setwindowext = 0x020C,
  meta_setviewportorg = 0x020D,
  meta_setviewportext = 0x020E,
  meta_offsetwindoworg = 0x020F,
  meta_scalewindowext = 0x0410,
  meta_offsetviewportorg = 0x0211,
  meta_scaleviewportext = 0x0412,
  meta_lineto = 0x0213,
  meta_moveto = 0x0214,
  meta_excludecliprect = 0x0415,
  meta_intersectcliprect = 0x0416,
  meta_arc = 0x0817,
  meta_ellipse = 0x0418,
  meta_pie = 0x081A,
  meta_rectangle = 0x041B,
  meta_roundrect = 0x061C,
  meta_patblt = 0x061D,
  meta_savedc = 0x001E,
  meta_setpixel = 0x041F,
  meta_offsetcliprgn = 0x0220,
  meta_textout = 0x0521,
  meta_polygon = 0x0324,
  meta_polyline = 0x0325,
  meta_restoredc = 0x0127,
  meta_fillregion = 0x0228,
  meta_frameregion = 0x0429,
  meta_invertregion = 0x012A,
  meta_paintregion = 0x012B,
  meta_selectclipregion = 0x012C,
  meta_selectobject = 0x012D,
  meta_settextalign = 0x012E,
  meta_chord = 0x0830,
  meta_exttextout = 0x0A32,
  meta_setdibtodev = 0x0D33,
  meta_polypolygon = 0x0538,
  meta_dibbitblt = 0x0940,
  meta_dibstretchblt = 0x0B41,
  meta_dibcreatepatternbrush = 0x0142,
  meta_stretchdib = 0x0F43,
  meta_deleteobject = 0x01F0,
  meta_createpalette = 0x00F7,
  meta_createpatternbrush = 0x01F9,
  meta_createpenindirect = 0x02FA,
  meta_createfontindirect = 0x02FB,
  meta_createbrushindirect = 0x02FC,
  meta_createregion = 0x06FF,
};

// Holds the GdiPlayer by reference and keeps no state of its own, so the player has to outlive it.
// The Bytes passed around are whole records, size and function code included, which is why
// parameters start at byte 6.
class WmfPlayer {
public:
  explicit WmfPlayer(GdiPlayer &player) : p(player) {}
  void play(std::uint16_t function, Bytes r);

private:
  // The k-th 16-bit parameter of a record.
  static std::int16_t arg(Bytes r, std::uint64_t k) { return r.i16(6 + 2 * k); }
  static QRectF box(Bytes r, std::uint64_t k) { // bottom, right, top, left from parameter k
    return QRectF(QPointF(arg(r, k + 3), arg(r, k + 2)), QPointF(arg(r, k + 1), arg(r, k)));
  }
  // Reads count points of four bytes each. Unlike the parameters of most records, a point array
  // stores x before y. The length is checked before out is resized, so a false count can't ask for
  // more memory than the record accounts for.
  static bool points(Bytes r, std::uint64_t o, std::uint64_t count, std::vector<QPointF> &out) {
    if (!r.has(o, count * 4))
      return false;
    out.resize(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
      out[static_cast<std::size_t>(i)] = QPointF(r.i16(o + 4 * i), r.i16(o + 4 * i + 2));
    return true;
  }
  // A create record doesn't name its slot, yet later records refer to the object by index. Content
  // that can't be decoded therefore still has to yield some object, or the indices of those after
  // it would shift. With no free slot the object goes to index tablesize(), just past the last.
  void create(GdiObject object) {
    const auto slot = p.freeslot();
    p.setobject(slot ? *slot : p.tablesize(), std::move(object));
  }
  // Null when the slot is empty or holds another kind of object, so callers must test the result.
  const Region *region(std::uint16_t index) const {
    const GdiObject *o = p.object(index);
    return o ? std::get_if<Region>(o) : nullptr;
  }
  // Regions are kept in logical coordinates and mapped at each use, so the window and viewport in
  // force at that moment decide where they land.
  Region todevice(const Region &logical) const {
    return Region{p.logicaltooutput().map(logical.path)};
  }
  void text(Bytes r, bool extended);
  void bitmap(std::uint16_t function, Bytes r);
  void createregion(Bytes r);

  GdiPlayer &p;
};

void WmfPlayer::text(Bytes r, bool extended) {
  GdiPlayer::Text t;
  std::uint64_t length, stringat;
  if (!extended) {
    length = r.u16(6);
    stringat = 8;
    // The string is padded to an even length and the position follows it, y first. With length 5
    // the string starts at 8, takes 6 bytes, and y is at 14 and x at 16.
    const std::uint64_t after = stringat + (length + 1) / 2 * 2;
    if (!r.has(after, 4))
      return;
    t.reference = QPointF(r.i16(after + 2), r.i16(after));
  } else {
    if (!r.has(0, 14))
      return;
    t.reference = QPointF(arg(r, 1), arg(r, 0));
    length = r.u16(10);
    t.options = r.u16(12);
    stringat = 14;
    // Bits 2 and 4 are GDI's opaque and clipped options. The record holds a rectangle just when
    // one of them is set, and the string then starts 8 bytes later, at 22 instead of 14.
    if (t.options & 6) {
      if (!r.has(14, 8))
        return;
      t.rect = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
      stringat = 22;
    }
  }
  if (length == 0 || !r.has(stringat, length)) {
    p.text(t); // its opaque rectangle is still filled
    return;
  }
  const Bytes raw = r.part(stringat, length);
  const bool symbols = issymbolface(p.dc.font.face);
  // Latin-1 turns each byte into the character of the same number, which is the form of code
  // symboltext expects.
  t.string = symbols ? symboltext(p.dc.font.face,
                                  QString::fromLatin1(reinterpret_cast<const char *>(raw.data()),
                                                      static_cast<qsizetype>(raw.size())))
                     : decodeansi(raw, p.dc.font.charset);
  // The advances follow the padded string. With length 3 and no rectangle the string is at 14, its
  // padding ends at 18, and the advances take 6 bytes from there. If they don't fit in the record,
  // t.dx is left as it was.
  const std::uint64_t dxat = stringat + (length + 1) / 2 * 2;
  if (extended && r.has(dxat, length * 2)) {
    // One advance a byte; a double-byte character takes the sum of its two.
    std::vector<double> dx;
    // Stops at one advance for each UTF-16 unit of the decoded string. The bytes 82 A0 41 with
    // advances 6, 6, 7 decode to two characters and give 12 and 7.
    for (std::uint64_t k = 0;
         k < length && dx.size() < static_cast<std::size_t>(t.string.size());) {
      const std::uint8_t lead = raw.u8(k);
      double d = r.i16(dxat + 2 * k++);
      const bool cp932 = !symbols && (p.dc.font.charset == 0 || p.dc.font.charset == 1 ||
                                      p.dc.font.charset == 128);
      // These are the lead byte ranges of CP932; the half-width katakana between them, 0xa1 to
      // 0xdf, are single bytes. The test on k keeps a lead byte that ends the string from taking
      // an advance beyond the last.
      if (cp932 && ((lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc)) && k < length)
        d += r.i16(dxat + 2 * k++);
      dx.push_back(d);
    }
    t.dx = dx;
  }
  p.text(t);
}

// Each record type lays out its parameters differently, so the switch reduces them to a source, a
// destination, a raster operation and the offset of the packed bitmap. The common tail decodes the
// bitmap and draws it; one that can't be decoded draws nothing.
void WmfPlayer::bitmap(std::uint16_t function, Bytes r) {
  QRectF dest, source;
  std::uint32_t rop = r.u32(6);
  std::uint64_t dibat = 0;
  bool palindices = false, bottomup = false;
  switch (function) {
  case meta_stretchdib:
    if (!r.has(0, 28))
      return;
    palindices = r.u16(10) == 1;
    source = QRectF(arg(r, 6), arg(r, 5), arg(r, 4), arg(r, 3));
    dest = QRectF(arg(r, 10), arg(r, 9), arg(r, 8), arg(r, 7));
    dibat = 28;
    bottomup = true;
    break;
  case meta_setdibtodev:
    if (!r.has(0, 24))
      return;
    // This record has no raster operation: its first parameter is the colour usage, so the value
    // read from byte 6 above has to be replaced. It doesn't scale either, so source and
    // destination share one width and height.
    rop = srccopy;
    palindices = r.u16(6) == 1;
    source = QRectF(arg(r, 4), arg(r, 3), arg(r, 6), arg(r, 5));
    dest = QRectF(arg(r, 8), arg(r, 7), arg(r, 6), arg(r, 5));
    dibat = 24;
    bottomup = true;
    break;
  case meta_dibstretchblt:
    // Without a bitmap the record has a spare word before the destination, which then starts at
    // parameter 7 instead of 6, and is 28 bytes long. The further 12 are the size of the smallest
    // bitmap header. meta_dibbitblt below differs in the same way, with 24 bytes.
    if (r.size() <= 28 + 12) { // no bitmap: a pattern operation
      if (!r.has(0, 28))
        return;
      p.patblt(QRectF(arg(r, 10), arg(r, 9), arg(r, 8), arg(r, 7)), rop);
      return;
    }
    source = QRectF(arg(r, 5), arg(r, 4), arg(r, 3), arg(r, 2));
    dest = QRectF(arg(r, 9), arg(r, 8), arg(r, 7), arg(r, 6));
    dibat = 26;
    break;
  default: // meta_dibbitblt
    if (r.size() <= 24 + 12) {
      if (!r.has(0, 24))
        return;
      p.patblt(QRectF(arg(r, 8), arg(r, 7), arg(r, 6), arg(r, 5)), rop);
      return;
    }
    source = QRectF(arg(r, 3), arg(r, 2), arg(r, 5), arg(r, 4));
    dest = QRectF(arg(r, 7), arg(r, 6), arg(r, 5), arg(r, 4));
    dibat = 22;
    break;
  }
  const Bytes dib = r.part(dibat, r.size() - dibat);
  const QImage image = decodepackeddib(dib, palindices);
  if (image.isNull())
    return;
  // A positive height in a header of 40 bytes or more means rows stored from the bottom up, and
  // these two records then count the source's y from the bottom too. In an image 100 high, a
  // source 30 high at y 10 moves to top 100 - 10 - 30 = 60.
  if (bottomup && dib.u32(0) >= 40 && dib.i32(8) > 0)
    source.moveTop(image.height() - source.top() - source.height());
  p.blit(dest, image, source, rop);
}

namespace {
// A region's scans of rectangles from at, its scan count at countat; none
// when they run past the record.
std::optional<QPainterPath> regionscans(Bytes r, std::uint64_t countat, std::uint64_t at) {
  QPainterPath path;
  const std::uint64_t scans = r.u16(countat);
  for (std::uint64_t s = 0; s < scans; ++s) {
    // The cap bounds the work a false scan count can cause, and makes the whole region count as
    // unreadable.
    if (s >= 10000 || !r.has(at, 6))
      return std::nullopt;
    // This counts x values, not pairs, and is repeated after them. A count of 4 gives two
    // rectangles between the same top and bottom, in a scan of 6 + 8 + 2 = 16 bytes. An odd value
    // at the end is dropped.
    const std::uint64_t count = r.u16(at);
    const double top = r.i16(at + 2), bottom = r.i16(at + 4);
    if (!r.has(at + 6, count * 2 + 2))
      return std::nullopt;
    for (std::uint64_t k = 0; k + 1 < count; k += 2)
      path.addRect(
          QRectF(QPointF(r.i16(at + 6 + 2 * k), top), QPointF(r.i16(at + 8 + 2 * k), bottom)));
    at += 6 + count * 2 + 2;
  }
  return path;
}
} // namespace

// A region object: its scans of rectangles, or its bounds when they do not
// add up. Some writers (libUEMF, so Inkscape) give its object count two
// bytes, not four: their fields all come two bytes early. Such a region is
// known by its scans adding up only that way, within bounds in order, or
// by its bounds being in order only that way.
void WmfPlayer::createregion(Bytes r) {
  Region rg;
  if (r.has(0, 28)) {
    auto boundsat = [&](std::uint64_t o) {
      return QRectF(QPointF(r.i16(o), r.i16(o + 2)), QPointF(r.i16(o + 4), r.i16(o + 6)));
    };
    auto ordered = [](const QRectF &b) { return b.left() <= b.right() && b.top() <= b.bottom(); };
    QRectF bounds = boundsat(20);
    std::optional<QPainterPath> path = regionscans(r, 16, 28);
    if (!path || path->isEmpty()) {
      // Bounds 0, 0, 100, 50 stored at 18 and followed by a 2 read from offset 20 as left 0, top
      // 100, right 50, bottom 2. Top lies below bottom, which gives the early layout away.
      const QRectF early = boundsat(18);
      if (auto scans = regionscans(r, 14, 26);
          scans && !scans->isEmpty() && ordered(early) &&
          early.adjusted(-1, -1, 1, 1).contains(scans->boundingRect()))
        path = scans;
      else if (!ordered(bounds) && ordered(early))
        bounds = early;
    }
    if (!path || path->isEmpty()) {
      path = QPainterPath();
      path->addRect(bounds.normalized());
    }
    rg.path = *path;
  }
  create(rg);
}

// WMF stores the parameters of a call in reverse, so y comes before x and height before width:
// arg(r, 1), arg(r, 0) is a point's x, y. State records change the player's context for the
// records that follow; drawing records use it as it stands.
void WmfPlayer::play(std::uint16_t function, Bytes r) {
  switch (function) {
  case meta_setbkcolor:
    p.dc.bkcolour = colourref(r.u32(6));
    break;
  case meta_setbkmode:
    p.dc.bkmode = r.u16(6);
    break;
  case meta_setmapmode:
    p.setmapmode(r.u16(6));
    break;
  case meta_setrop2:
    p.dc.rop2 = r.u16(6);
    break;
  case meta_setpolyfillmode:
    p.dc.polyfill = r.u16(6);
    break;
  case meta_settextcolor:
    p.dc.textcolour = colourref(r.u32(6));
    break;
  case meta_settextalign:
    p.dc.textalign = r.u16(6);
    break;
  case meta_setwindoworg:
    p.setwindoworg(QPointF(arg(r, 1), arg(r, 0)));
    break;
  case meta_setwindowext:
    p.setwindowext(QSizeF(arg(r, 1), arg(r, 0)));
    break;
  case meta_setviewportorg:
    p.setviewportorg(QPointF(arg(r, 1), arg(r, 0)));
    break;
  case meta_setviewportext:
    p.setviewportext(QSizeF(arg(r, 1), arg(r, 0)));
    break;
  case meta_offsetwindoworg:
    p.setwindoworg(p.dc.winorg + QPointF(arg(r, 1), arg(r, 0)));
    break;
  case meta_offsetviewportorg:
    p.setviewportorg(p.dc.vporg + QPointF(arg(r, 1), arg(r, 0)));
    break;
  case meta_scalewindowext:
    // The record holds y denominator, y numerator, x denominator, x numerator; reading it
    // backwards gives the order of the GDI call.
    p.scalewindowext(arg(r, 3), arg(r, 2), arg(r, 1), arg(r, 0));
    break;
  case meta_scaleviewportext:
    p.scaleviewportext(arg(r, 3), arg(r, 2), arg(r, 1), arg(r, 0));
    break;
  case meta_lineto:
    p.lineto(QPointF(arg(r, 1), arg(r, 0)));
    break;
  case meta_moveto:
    p.moveto(QPointF(arg(r, 1), arg(r, 0)));
    break;
  case meta_excludecliprect:
    p.excludecliprect(box(r, 0));
    break;
  case meta_intersectcliprect:
    p.intersectcliprect(box(r, 0));
    break;
  case meta_arc:
  case meta_pie:
  case meta_chord: {
    const auto kind = function == meta_arc   ? GdiPlayer::ArcKind::arc
                      : function == meta_pie ? GdiPlayer::ArcKind::pie
                                             : GdiPlayer::ArcKind::chord;
    // The end point is stored first, then the start point, then the box, so the box begins at
    // parameter 4.
    p.arc(box(r, 4), QPointF(arg(r, 3), arg(r, 2)), QPointF(arg(r, 1), arg(r, 0)), kind);
    break;
  }
  case meta_ellipse:
    p.ellipse(box(r, 0));
    break;
  case meta_rectangle:
    p.rectangle(box(r, 0));
    break;
  case meta_roundrect:
    p.roundrect(box(r, 2), QSizeF(arg(r, 1), arg(r, 0)));
    break;
  case meta_patblt:
    // The raster operation fills parameters 0 and 1, so the rectangle starts at parameter 2 with
    // its height.
    p.patblt(QRectF(arg(r, 5), arg(r, 4), arg(r, 3), arg(r, 2)), r.u32(6));
    break;
  case meta_savedc:
    p.savedc();
    break;
  case meta_restoredc:
    // The value is signed because GDI counts negative ones back from the latest save, -1 being
    // that save itself.
    p.restoredc(arg(r, 0));
    break;
  case meta_setpixel:
    p.setpixel(QPointF(arg(r, 3), arg(r, 2)), colourref(r.u32(6)));
    break;
  case meta_offsetcliprgn:
    p.offsetclip(QPointF(arg(r, 1), arg(r, 0)));
    break;
  case meta_textout:
    text(r, false);
    break;
  case meta_exttextout:
    text(r, true);
    break;
  case meta_polygon:
  case meta_polyline: {
    std::vector<QPointF> pts;
    if (!points(r, 8, r.u16(6), pts))
      break;
    if (function == meta_polygon)
      p.polygon(pts);
    else
      p.polyline(pts);
    break;
  }
  case meta_polypolygon: {
    const std::uint64_t polys = r.u16(6);
    if (!r.has(8, polys * 2))
      break;
    std::vector<std::vector<QPointF>> shapes;
    // The point counts of all polygons come first, then their points in one run. Counts of 3 and 4
    // put the points at 12 and 24, ending at 40. If one polygon runs past the record, the whole
    // record is dropped and none of it is drawn.
    std::uint64_t o = 8 + polys * 2;
    for (std::uint64_t i = 0; i < polys; ++i) {
      std::vector<QPointF> pts;
      const std::uint64_t n = r.u16(8 + 2 * i);
      if (!points(r, o, n, pts))
        return;
      shapes.push_back(std::move(pts));
      o += n * 4;
    }
    p.polypolygon(shapes);
    break;
  }
  case meta_selectobject:
    p.selectobject(r.u16(6));
    break;
  case meta_deleteobject:
    p.deleteobject(r.u16(6));
    break;
  case meta_createpenindirect: {
    Pen pen;
    const int style = r.u16(6);
    // The low four bits hold the line style; GDI keeps end caps and joins in higher bits. A value
    // past the last known style becomes solid.
    pen.style = static_cast<Pen::Style>(style & 0xf);
    if (pen.style > Pen::alternate)
      pen.style = Pen::solid;
    // The width is stored as a point, of which x alone counts; the colour therefore starts at byte
    // 12.
    pen.width = std::abs(static_cast<double>(arg(r, 1)));
    pen.colour = colourref(r.u32(12));
    create(pen);
    break;
  }
  case meta_createbrushindirect: {
    Brush brush;
    const int style = r.u16(6);
    brush.kind = style == 1 ? Brush::null : style == 2 ? Brush::hatched : Brush::solid;
    brush.colour = colourref(r.u32(8));
    brush.hatch = r.u16(12);
    create(brush);
    break;
  }
  case meta_createfontindirect: {
    Font font;
    font.height = arg(r, 0);
    font.width = arg(r, 1);
    font.escapement = arg(r, 2);
    font.weight = arg(r, 4);
    font.italic = r.u8(16);
    font.underline = r.u8(17);
    font.strikeout = r.u8(18);
    font.charset = r.u8(19);
    std::string face;
    // The name field holds up to 32 bytes and ends at the first zero, but a record may also be cut
    // short after the name.
    for (std::uint64_t i = 24; i < 24 + 32 && r.has(i, 1) && r.u8(i) != 0; ++i)
      face.push_back(static_cast<char>(r.u8(i)));
    font.face = fromcp932(face);
    create(font);
    break;
  }
  case meta_dibcreatepatternbrush: {
    Brush brush;
    brush.kind = Brush::pattern;
    // The size test keeps the subtraction from going below zero in a record with no bitmap. A
    // bitmap that can't be decoded becomes a grey brush, so the slot is still filled.
    brush.image = decodepackeddib(r.part(10, r.size() > 10 ? r.size() - 10 : 0), r.u16(8) == 1);
    if (brush.image.isNull())
      brush.kind = Brush::solid, brush.colour = Qt::gray;
    create(brush);
    break;
  }
  case meta_createpatternbrush: {
    Brush brush; // an old device-dependent bitmap: shown as grey
    brush.colour = Qt::gray;
    create(brush);
    break;
  }
  case meta_createpalette:
    create(std::monostate());
    break;
  case meta_createregion:
    createregion(r);
    break;
  case meta_selectclipregion: {
    const Region *rg = region(r.u16(6));
    if (!rg) {
      p.selectclipregion(nullptr, rgn_copy);
    } else {
      const Region device = todevice(*rg);
      p.selectclipregion(&device, rgn_copy);
    }
    break;
  }
  case meta_fillregion:
  case meta_paintregion:
  case meta_frameregion:
  case meta_invertregion: {
    const Region *rg = region(r.u16(6));
    if (!rg)
      break;
    const Region device = todevice(*rg);
    Brush brush = p.dc.brush;
    // Fill and frame name their brush in the second parameter, and draw nothing if that slot holds
    // no brush. Paint uses the brush selected at present, and invert needs none.
    if (function == meta_fillregion || function == meta_frameregion) {
      const GdiObject *o = p.object(r.u16(8));
      if (!o || !std::holds_alternative<Brush>(*o))
        break;
      brush = std::get<Brush>(*o);
    }
    if (function == meta_invertregion)
      p.invertregion(device);
    else if (function == meta_frameregion)
      p.frameregion(device, brush, QSizeF(arg(r, 3), arg(r, 2)));
    else
      p.fillregion(device, brush);
    break;
  }
  case meta_dibbitblt:
  case meta_dibstretchblt:
  case meta_stretchdib:
  case meta_setdibtodev:
    bitmap(function, r);
    break;
  default:
    break; // palettes, escapes, old bitmaps, flood fills: nothing we draw
  }
}

// The first window extent and origin a plain WMF sets.
bool firstwindow(Bytes file, std::uint64_t offset, QRectF &window) {
  QPointF origin(0, 0);
  while (file.has(offset, 6)) {
    // Sizes count 16-bit words, header included. Widening before doubling matters: 0x80000000
    // words would wrap to 0 in 32 bits. A size under 6 bytes couldn't hold the record's own
    // header, and 0 would keep the loop in place for good.
    const std::uint64_t size = static_cast<std::uint64_t>(file.u32(offset)) * 2;
    const std::uint16_t function = file.u16(offset + 4);
    if (size < 6 || !file.has(offset, size) || function == meta_eof)
      return false;
    if (function == meta_setwindoworg && size >= 10)
      origin = QPointF(file.i16(offset + 8), file.i16(offset + 6));
    if (function == meta_setwindowext && size >= 10) {
      window = QRectF(origin, QSizeF(file.i16(offset + 8), file.i16(offset + 6)));
      return window.width() != 0 && window.height() != 0;
    }
    offset += size;
  }
  return false;
}

} // namespace

std::optional<WmfHeader> readwmfheader(Bytes file) {
  WmfHeader h;
  std::uint64_t at = 0;
  if (file.u32(0) == 0x9AC6CDD7u) {
    if (!file.has(0, 22))
      return std::nullopt;
    h.placeable = true;
    h.window = QRectF(QPointF(file.i16(6), file.i16(8)), QPointF(file.i16(10), file.i16(12)));
    // Logical units to the inch. A window 2880 units wide at 1440 to the inch is 2 inches, so 192
    // pixels at 96 dpi. Zero would divide by zero and is read as 1440, the number of twips in an
    // inch.
    double inch = file.u16(14);
    if (inch == 0)
      inch = 1440;
    h.natural =
        QSizeF(std::abs(h.window.width()) * 96 / inch, std::abs(h.window.height()) * 96 / inch);
    at = 22;
  }
  if (!file.has(at, 18))
    return std::nullopt;
  // The header gives its own length in 16-bit words, so 9 stands for the 18 bytes checked above.
  const std::uint16_t type = file.u16(at), headersize = file.u16(at + 2);
  if ((type != 1 && type != 2) || headersize != 9)
    return std::nullopt;
  h.objects = file.u16(at + 10);
  h.recordsat = at + 18;
  if (!h.placeable) {
    QRectF window;
    if (!firstwindow(file, h.recordsat, window))
      return std::nullopt;
    h.window = window;
    h.natural = QSizeF(std::abs(window.width()), std::abs(window.height()));
  }
  // playwmf divides by the natural width, so an empty window has to be refused here. Negative
  // sides pass: they mean a flipped axis, and natural takes their absolute value.
  if (h.window.width() == 0 || h.window.height() == 0)
    return std::nullopt;
  return h;
}

void playwmf(Bytes file, const WmfHeader &h, QPainter &painter, const QRectF &output) {
  GdiPlayer player(painter, QTransform(), QSizeF(96 / 25.4, 96 / 25.4), output);
  player.setwindowtooutput(true);
  player.setnaturalscale(output.width() / h.natural.width());
  // The header's window goes in before the first record, so a file that sets none of its own still
  // has a mapping. Window records in the file replace it as they are played.
  player.setwindoworg(h.window.topLeft());
  player.setwindowext(h.window.size());
  player.resizetable(h.objects);
  WmfPlayer records(player);
  std::uint64_t offset = h.recordsat;
  // A damaged size or a missing end record just ends the playing, and what was drawn until then
  // stays.
  while (file.has(offset, 6)) {
    const std::uint64_t size = static_cast<std::uint64_t>(file.u32(offset)) * 2;
    const std::uint16_t function = file.u16(offset + 4);
    if (size < 6 || !file.has(offset, size) || function == meta_eof)
      break;
    records.play(function, file.part(offset, size));
    offset += size;
  }
}

} // namespace metafile
