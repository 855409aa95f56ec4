/*
 * Reads an EMF file and replays its records through a painter. reademfheader validates the header,
 * emfpicturerect gives the picture's area in hundredths of a millimetre, and playemf maps that
 * area onto the output and walks the records in file order. EmfPlayer decodes each ordinary
 * record's fields into calls on a GdiPlayer, which holds the device context and object table that
 * later records depend on; EMF+ comments go to an EmfPlusPlayer sharing the same mapping. playemf
 * divides by the header's device sizes, so it needs a header that reademfheader accepted.
 */
#include "platform/picture/metafile/emf.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/picture/metafile/dib.h"
#include "platform/picture/metafile/emfplus.h"
#include "platform/picture/metafile/gdiplayer.h"
#include "platform/picture/metafile/textcodec.h"

namespace metafile {
namespace {

// The values count up from the last explicit number, so the order of the names is their meaning:
// inserting or removing one shifts those after it up to the next explicit value.
enum : std::uint32_t {
  emr_header = 1,
  emr_polybezier,
  emr_polygon,
  emr_polyline,
  emr_polybezierto,
  emr_polylineto,
  emr_polypolyline,
  emr_polypolygon,
  emr_setwindowextex,
  emr_setwindoworgex,
  emr_setviewportextex,
  emr_setviewportorgex,
  emr_setbrushorgex,
  emr_eof,
  emr_setpixelv,
  emr_setmapperflags,
  emr_setmapmode,
  emr_setbkmode,
  emr_setpolyfillmode,
  emr_setrop2,
  emr_setstretchbltmode,
  emr_settextalign,
  emr_setcoloradjustment,
  emr_settextcolor,
  emr_setbkcolor,
  emr_offsetcliprgn,
  emr_movetoex,
  emr_setmetargn,
  emr_excludecliprect,
  emr_intersectcliprect,
  emr_scaleviewportextex,
  emr_scalewindowextex,
  emr_savedc,
  emr_restoredc,
  emr_setworldtransform,
  emr_modifyworldtransform,
  emr_selectobject,
  emr_createpen,
  emr_createbrushindirect,
  emr_deleteobject,
  emr_anglearc,
  emr_ellipse,
  emr_rectangle,
  emr_roundrect,
  emr_arc,
  emr_chord,
  emr_pie,
  emr_selectpalette,
  emr_createpalette,
  emr_setpaletteentries,
  emr_resizepalette,
  emr_realizepalette,
  emr_extfloodfill,
  emr_lineto,
  emr_arcto,
  emr_polydraw,
  emr_setarcdirection,
  emr_setmiterlimit,
  emr_beginpath,
  emr_endpath,
  emr_closefigure,
  emr_fillpath,
  emr_strokeandfillpath,
  emr_strokepath,
  emr_flattenpath,
  emr_widenpath,
  emr_selectclippath,
  emr_abortpath,
  emr_gdicomment = 70,
  emr_fillrgn,
  emr_framergn,
  emr_invertrgn,
  emr_paintrgn,
  emr_extselectcliprgn,
  emr_bitblt,
  emr_stretchblt,
  emr_maskblt,
  emr_plgblt,
  emr_setdibitstodevice,
  emr_stretchdibits,
  emr_extcreatefontindirectw,
  emr_exttextouta,
  emr_exttextoutw,
  emr_polybezier16,
  emr_polygon16,
  emr_polyline16,
  emr_polybezierto16,
  emr_polylineto16,
  emr_polypolyline16,
  emr_polypolygon16,
  emr_polydraw16,
  emr_createmonobrush,
  emr_createdibpatternbrushpt,
  emr_extcreatepen,
  emr_polytextouta,
  emr_polytextoutw,
  emr_alphablend = 114,
  emr_transparentblt = 116,
  emr_gradientfill = 118,
};

// "EMF+" opening a comment that carries EMF+ records.
constexpr std::uint32_t emfplusmark = 0x2B464D45;

// Decodes records into calls on a GdiPlayer that it borrows and that must outlive it. Offsets in
// its methods count from the start of the record, so the type is at 0, the size at 4 and the first
// field at 8.
class EmfPlayer {
public:
  EmfPlayer(GdiPlayer &player) : p(player) {}
  void play(std::uint32_t type, Bytes r);

private:
  QPointF point(Bytes r, std::uint64_t o) const { return QPointF(r.i32(o), r.i32(o + 4)); }
  // The four values are two corners, not a corner and a size, so width is right minus left and may
  // come out negative.
  QRectF rect(Bytes r, std::uint64_t o) const {
    return QRectF(QPointF(r.i32(o), r.i32(o + 4)), QPointF(r.i32(o + 8), r.i32(o + 12)));
  }
  // count points of 32 or 16 bits each coordinate at offset o; false when
  // the record is too short for them.
  static bool points(Bytes r, std::uint64_t o, std::uint64_t count, bool small,
                     std::vector<QPointF> &out) {
    const std::uint64_t each = small ? 4 : 8;
    // Checked before the resize, so a damaged count cannot ask for more memory than the record's
    // length justifies. A 32-bit count times 8 cannot wrap in 64 bits.
    if (!r.has(o, count * each))
      return false;
    out.resize(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t at = o + i * each;
      out[static_cast<std::size_t>(i)] =
          small ? QPointF(r.i16(at), r.i16(at + 2)) : QPointF(r.i32(at), r.i32(at + 4));
    }
    return true;
  }
  void polyrecord(std::uint32_t type, Bytes r, bool small);
  void polypoly(std::uint32_t type, Bytes r, bool small);
  void text(Bytes r, std::uint64_t at, bool wide);
  void bitmap(std::uint32_t type, Bytes r);
  static bool region(Bytes data, Region &out);
  void createpen(Bytes r);
  void extcreatepen(Bytes r);
  void createfont(Bytes r);
  void patternbrush(Bytes r, bool mono);
  void gradient(Bytes r);
  bool triangle(QPointF a, QPointF b, QPointF c, QColor ca, QColor cb, QColor cc);
  std::size_t slot(std::uint32_t index) const { return index; }

  GdiPlayer &p;
  // Pixels left for shading triangles; a file with very many of them gets
  // flat ones after that instead of taking long.
  std::int64_t shadingbudget_ = 8'000'000;
};

// These records share one layout: bounds at 8, the point count at 24 and the points from 28. The
// forms passing true to polybezier continue from the current position.
void EmfPlayer::polyrecord(std::uint32_t type, Bytes r, bool small) {
  std::vector<QPointF> pts;
  if (!r.has(0, 28) || !points(r, 28, r.u32(24), small, pts))
    return;
  switch (type) {
  case emr_polybezier:
  case emr_polybezier16:
    p.polybezier(pts, false);
    break;
  case emr_polygon:
  case emr_polygon16:
    p.polygon(pts);
    break;
  case emr_polyline:
  case emr_polyline16:
    p.polyline(pts);
    break;
  case emr_polybezierto:
  case emr_polybezierto16:
    p.polybezier(pts, true);
    break;
  case emr_polylineto:
  case emr_polylineto16:
    p.polylineto(pts);
    break;
  case emr_polydraw:
  case emr_polydraw16: {
    // One type byte for each point follows the points: three 16-bit points end at 28 + 12 = 40,
    // where the types start.
    const std::uint64_t typesat = 28 + pts.size() * (small ? 4 : 8);
    if (!r.has(typesat, pts.size()))
      return;
    std::vector<std::uint8_t> kinds(pts.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
      kinds[i] = r.u8(typesat + i);
    p.polydraw(pts, kinds);
    break;
  }
  default:
    break;
  }
}

// The count of each shape comes first, then the points of all shapes in one run. With counts 3 and
// 4 the points start at 32 + 8 = 40, and the shapes take points 0 to 2 and 3 to 6.
void EmfPlayer::polypoly(std::uint32_t type, Bytes r, bool small) {
  if (!r.has(0, 32))
    return;
  const std::uint64_t polys = r.u32(24), total = r.u32(28);
  const std::uint64_t pointsat = 32 + polys * 4;
  std::vector<QPointF> pts;
  if (!r.has(32, polys * 4) || !points(r, pointsat, total, small, pts))
    return;
  std::vector<std::vector<QPointF>> shapes;
  std::uint64_t used = 0;
  for (std::uint64_t i = 0; i < polys; ++i) {
    const std::uint64_t n = r.u32(32 + i * 4);
    // used never exceeds total, so the subtraction cannot wrap; comparing this way keeps both
    // iterators below inside pts.
    if (n > total - used)
      return; // the counts promise more points than the record holds
    shapes.emplace_back(pts.begin() + static_cast<std::ptrdiff_t>(used),
                        pts.begin() + static_cast<std::ptrdiff_t>(used + n));
    used += n;
  }
  if (type == emr_polypolygon || type == emr_polypolygon16)
    p.polypolygon(shapes);
  else
    p.polypolyline(shapes);
}

// An EmrText at offset at: reference point, characters, options, rectangle
// and advances, with offsets counted from the start of the record.
void EmfPlayer::text(Bytes r, std::uint64_t at, bool wide) {
  if (!r.has(at, 40))
    return;
  GdiPlayer::Text t;
  t.reference = point(r, at);
  const std::uint64_t chars = r.u32(at + 8), stringat = r.u32(at + 12);
  t.options = static_cast<int>(r.u32(at + 16));
  t.rect = rect(r, at + 20);
  const std::uint64_t dxat = r.u32(at + 36);
  if (chars == 0) {
    p.text(t); // its opaque rectangle is still filled
    return;
  }
  // The byte length is computed in 64 bits and checked before any buffer is sized from the
  // character count.
  const std::uint64_t bytes = chars * (wide ? 2 : 1);
  if (!r.has(stringat, bytes))
    return;
  const bool indexed = t.options & 0x10; // ETO_GLYPH_INDEX
  // Glyph numbers are turned back into characters through the selected face. The numbers
  // themselves are kept only when glyphtext gives a null string, so the player gets one form or
  // the other.
  if (indexed) {
    t.glyphs.resize(static_cast<std::size_t>(chars));
    for (std::uint64_t i = 0; i < chars; ++i)
      t.glyphs[static_cast<std::size_t>(i)] = wide ? r.u16(stringat + 2 * i) : r.u8(stringat + i);
    t.string = glyphtext(p.dc.font.face, t.glyphs);
    if (!t.string.isNull())
      t.glyphs.clear();
  } else if (wide) {
    QString s(static_cast<qsizetype>(chars), Qt::Uninitialized);
    // UTF-16 units are copied one for one, surrogate halves included, so at this point units still
    // match the record's advances.
    for (std::uint64_t i = 0; i < chars; ++i)
      s[static_cast<qsizetype>(i)] = QChar(r.u16(stringat + 2 * i));
    t.string = symboltext(p.dc.font.face, s);
  } else if (issymbolface(p.dc.font.face)) { // one byte a symbol, whatever the charset
    const Bytes codes = r.part(stringat, bytes);
    t.string =
        symboltext(p.dc.font.face, QString::fromLatin1(reinterpret_cast<const char *>(codes.data()),
                                                       static_cast<qsizetype>(codes.size())));
  } else {
    t.string = decodeansi(r.part(stringat, bytes), p.dc.font.charset);
  }
  // Advances are per byte of 8-bit text; decoded double-byte characters
  // take the sum of their two.
  const bool pdy = t.options & 0x2000;
  // With this option each advance is a pair, horizontal then vertical; a step of 8 picks out the
  // horizontal ones. Advances that do not fit in the record leave dx empty, and the text is still
  // drawn.
  const std::uint64_t step = pdy ? 8 : 4;
  if (dxat != 0 && r.has(dxat, chars * step)) {
    std::vector<double> dx(static_cast<std::size_t>(chars));
    for (std::uint64_t i = 0; i < chars; ++i)
      dx[static_cast<std::size_t>(i)] = r.i32(dxat + i * step);
    // The string being shorter or longer than the byte count shows that bytes and characters do
    // not pair up. Bytes 0x82 0xA0 0x41 with advances 10, 10, 8 decode in Shift-JIS to two
    // characters: 0x82 counts as a lead byte, so the first takes 20 and the second 8.
    if (!wide && !indexed && static_cast<std::uint64_t>(t.string.size()) != chars) {
      std::vector<double> merged;
      std::size_t k = 0;
      const QByteArray raw(reinterpret_cast<const char *>(r.data() + stringat),
                           static_cast<qsizetype>(bytes));
      for (qsizetype i = 0; i < t.string.size() && k < dx.size(); ++i) {
        const auto lead = static_cast<unsigned char>(raw[static_cast<qsizetype>(k)]);
        const bool twobytes = (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc);
        double d = dx[k++];
        if (twobytes && k < dx.size())
          d += dx[k++];
        merged.push_back(d);
      }
      dx = merged;
    }
    t.dx = dx;
  }
  p.text(t);
}

// Reads a 32-byte header, with the rectangle count at 8 and the bounds at 16, followed by 16 bytes
// a rectangle. A count of zero succeeds with an empty path, which callers can tell from the false
// given for damaged data.
bool EmfPlayer::region(Bytes data, Region &out) {
  if (!data.has(0, 32))
    return false;
  const std::uint64_t count = data.u32(8);
  if (!data.has(32, count * 16))
    return false;
  QPainterPath path;
  if (count > 2000) { // a region that complex clips well enough by its bounds
    path.addRect(QRectF(QPointF(data.i32(16), data.i32(20)), QPointF(data.i32(24), data.i32(28))));
  } else {
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t o = 32 + i * 16;
      path.addRect(QRectF(QPointF(data.i32(o), data.i32(o + 4)),
                          QPointF(data.i32(o + 8), data.i32(o + 12))));
    }
    // Merging joins touching rectangles into one outline; otherwise their shared edges would
    // remain inside the path.
    if (count > 1)
      path = path.simplified();
  }
  path.setFillRule(Qt::WindingFill);
  out.path = path;
  return true;
}

void EmfPlayer::createpen(Bytes r) {
  if (!r.has(0, 28))
    return;
  Pen pen;
  const std::uint32_t style = r.u32(12);
  // The low four bits can hold up to 15 while the styles end at 8, so the rest fall back to solid.
  pen.style = static_cast<Pen::Style>(style & 0xf);
  if (pen.style > Pen::alternate)
    pen.style = Pen::solid;
  // The width is stored as a point, of which x counts. Converting to double before abs keeps the
  // most negative integer from overflowing.
  pen.width = std::abs(static_cast<double>(r.i32(16)));
  pen.colour = colourref(r.u32(24));
  p.setobject(slot(r.u32(8)), pen);
}

void EmfPlayer::extcreatepen(Bytes r) {
  if (!r.has(0, 52))
    return;
  Pen pen;
  // One word packs four choices. 0x12201 is geometric (0x10000), mitred (0x2000), flat-capped
  // (0x200) and dashed (1).
  const std::uint32_t style = r.u32(28);
  pen.style = static_cast<Pen::Style>(style & 0xf);
  if (pen.style > Pen::alternate)
    pen.style = Pen::solid;
  pen.geometric = (style & 0xf0000) == 0x10000;
  // A cosmetic pen gets width 0, which Pen defines as one pixel under any mapping.
  pen.width = pen.geometric ? static_cast<double>(r.u32(32)) : 0;
  switch (style & 0xf00) {
  case 0x100:
    pen.cap = Qt::SquareCap;
    break;
  case 0x200:
    pen.cap = Qt::FlatCap;
    break;
  default:
    pen.cap = Qt::RoundCap;
    break;
  }
  switch (style & 0xf000) {
  case 0x1000:
    pen.join = Qt::BevelJoin;
    break;
  case 0x2000:
    pen.join = Qt::MiterJoin;
    break;
  default:
    pen.join = Qt::RoundJoin;
    break;
  }
  if (r.u32(36) == 1) // a hollow brush draws nothing
    pen.style = Pen::null;
  pen.colour = colourref(r.u32(40));
  // More than 64 entries, or entries beyond the record's end, leave the dash list empty rather
  // than partly filled.
  const std::uint64_t entries = r.u32(48);
  if (pen.style == Pen::userstyle && entries <= 64 && r.has(52, entries * 4))
    for (std::uint64_t i = 0; i < entries; ++i)
      pen.dashes.push_back(r.u32(52 + i * 4));
  p.setobject(slot(r.u32(8)), pen);
}

void EmfPlayer::createfont(Bytes r) {
  if (!r.has(0, 40))
    return;
  Font font;
  font.height = r.i32(12);
  font.width = r.i32(16);
  font.escapement = r.i32(20);
  font.weight = r.i32(28);
  font.italic = r.u8(32);
  font.underline = r.u8(33);
  font.strikeout = r.u8(34);
  font.charset = r.u8(35);
  QString face;
  // The face name has room for 32 units but need not be terminated: reading stops at a zero, after
  // 32 units, or where the record ends, so a shortened record still gives a font.
  for (std::uint64_t i = 0; i < 32 && r.has(40 + 2 * i, 2); ++i) {
    const char16_t c = r.u16(40 + 2 * i);
    if (c == 0)
      break;
    face.append(QChar(c));
  }
  font.face = face;
  p.setobject(slot(r.u32(8)), font);
}

void EmfPlayer::patternbrush(Bytes r, bool mono) {
  if (!r.has(0, 32))
    return;
  Brush brush;
  brush.kind = Brush::pattern;
  brush.image =
      decodedib(r.part(r.u32(16), r.u32(20)), r.part(r.u32(24), r.u32(28)), r.u32(12) == 1);
  if (mono && !brush.image.isNull()) {
    // A monochrome pattern takes the text and background colours.
    QImage tinted = brush.image.convertToFormat(QImage::Format_RGB32);
    // Dark pixels, with a grey level under 128, become the text colour and the others the
    // background colour.
    for (int y = 0; y < tinted.height(); ++y)
      for (int x = 0; x < tinted.width(); ++x)
        tinted.setPixel(
            x, y, qGray(tinted.pixel(x, y)) < 128 ? p.dc.textcolour.rgb() : p.dc.bkcolour.rgb());
    brush.image = tinted;
  }
  // A pattern that cannot be decoded still puts a brush in its slot, a solid grey one, so a later
  // select of that index finds an object.
  if (brush.image.isNull()) {
    brush.kind = Brush::solid;
    brush.colour = Qt::gray;
  }
  p.setobject(slot(r.u32(8)), brush);
}

// Gathers the fields of three record layouts into one set of variables, then decodes, adjusts and
// blits the same way for all of them. Destination rectangles are in logical units, source
// rectangles in bitmap pixels.
void EmfPlayer::bitmap(std::uint32_t type, Bytes r) {
  QRectF dest, source;
  std::uint32_t rop = srccopy;
  std::uint64_t offbmi = 0, cbbmi = 0, offbits = 0, cbbits = 0;
  bool palindices = false, alpha = false;
  double opacity = 1;
  std::optional<QRgb> transparent;
  if (type == emr_stretchdibits) {
    if (!r.has(0, 80))
      return;
    dest = QRectF(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
    source = QRectF(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
    offbmi = r.u32(48), cbbmi = r.u32(52), offbits = r.u32(56), cbbits = r.u32(60);
    palindices = r.u32(64) == 1;
    rop = r.u32(68);
  } else if (type == emr_setdibitstodevice) {
    if (!r.has(0, 76))
      return;
    // This record has a single size, at 40 and 44, which serves both rectangles.
    dest = QRectF(r.i32(24), r.i32(28), r.i32(40), r.i32(44));
    source = QRectF(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
    offbmi = r.u32(48), cbbmi = r.u32(52), offbits = r.u32(56), cbbits = r.u32(60);
    palindices = r.u32(64) == 1;
  } else { // bitblt, stretchblt, maskblt, alphablend, transparentblt
    if (!r.has(0, 100))
      return;
    dest = QRectF(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    rop = r.u32(40);
    offbmi = r.u32(84), cbbmi = r.u32(88), offbits = r.u32(92), cbbits = r.u32(96);
    palindices = r.u32(80) == 1;
    // bitblt and maskblt have no source size of their own and end at 100 bytes; the stretching
    // kinds carry one in the 8 bytes after that, hence the second length check.
    const bool stretched = type != emr_bitblt && type != emr_maskblt;
    if (stretched && !r.has(0, 108))
      return;
    source = QRectF(r.i32(44), r.i32(48), stretched ? r.i32(100) : r.i32(32),
                    stretched ? r.i32(104) : r.i32(36));
    if (type == emr_maskblt)
      rop = srccopy;
    // For an alpha blend the word at 40 is no raster operation: byte 42 is the overall opacity and
    // bit 0 of byte 43 says that pixels have alpha. Bytes 0, 0, 128, 1 mean about half opacity
    // with per-pixel alpha.
    if (type == emr_alphablend) {
      opacity = r.u8(42) / 255.0;
      alpha = r.u8(43) & 1;
      rop = srccopy;
    } else if (type == emr_transparentblt) {
      // Here the word at 40 is the colour to leave out, so it must be read before rop is replaced.
      transparent = colourref(rop).rgb();
      rop = srccopy;
    }
    if (cbbmi == 0) { // no source bitmap: a pattern operation
      p.patblt(dest, rop);
      return;
    }
  }
  // The header is kept because the sign of its height decides the flip below. In a bottom-up image
  // of 100 rows, a 20-row source starting at 10 moves to 100 - 10 - 20 = 70 from the top.
  const Bytes info = r.part(offbmi, cbbmi);
  QImage image = decodedib(info, r.part(offbits, cbbits), palindices, alpha);
  if (image.isNull())
    return;
  // Source rows of a bottom-up bitmap count from its last line.
  if ((type == emr_stretchdibits || type == emr_setdibitstodevice) && info.u32(0) >= 40 &&
      info.i32(8) > 0)
    source.moveTop(image.height() - source.top() - source.height());
  if (transparent) {
    // The image needs a format with alpha to hold the cleared pixels. Alpha is masked out of the
    // comparison, so just the three colour channels decide.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0xffffff) == (*transparent & 0xffffff))
          line[x] = 0;
    }
  }
  if (opacity < 1) {
    // Painting into a clear image scales the pixels' own alpha by the opacity, so both kinds of
    // transparency combine. The painter must end before the image is handed on.
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter fp(&faded);
    fp.setOpacity(opacity);
    fp.drawImage(0, 0, image);
    fp.end();
    image = faded;
  }
  p.blit(dest, image, source, rop);
}

// A triangle shaded between its corners' colours: drawn as a bitmap over
// its bounds at about the output's resolution, transparent outside it.
// False when the shading budget is spent.
bool EmfPlayer::triangle(QPointF a, QPointF b, QPointF c, QColor ca, QColor cb, QColor cc) {
  const double det = (b.y() - c.y()) * (a.x() - c.x()) + (c.x() - b.x()) * (a.y() - c.y());
  // det is twice the signed area. At zero the corners lie on a line and there is nothing to fill;
  // true tells the caller not to fall back to a flat polygon.
  if (det == 0)
    return true;
  const QRectF box = QPolygonF({a, b, c}).boundingRect();
  const QRectF out = p.logicaltooutput().mapRect(box);
  if (!std::isfinite(out.width()) || !std::isfinite(out.height()) || box.width() <= 0 ||
      box.height() <= 0)
    return true;
  // Colours change slowly: a coarser bitmap, smoothly stretched, is enough.
  const int w = static_cast<int>(std::clamp(std::ceil(out.width()), 1.0, 512.0));
  // With both sides held to 512 a triangle costs at most 262,144 pixels, so the budget of
  // 8,000,000 covers 30 of the largest. The lower limit of 1 keeps tiny triangles from making an
  // empty image.
  const int h = static_cast<int>(std::clamp(std::ceil(out.height()), 1.0, 512.0));
  // A refusal takes nothing from the budget, so a smaller triangle later on may still be shaded.
  if (static_cast<std::int64_t>(w) * h > shadingbudget_)
    return false;
  shadingbudget_ -= static_cast<std::int64_t>(w) * h;
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    // Sampling is at pixel centres, mapped back to logical units.
    const double ly = box.top() + (y + 0.5) * box.height() / h;
    for (int x = 0; x < w; ++x) {
      const double lx = box.left() + (x + 0.5) * box.width() / w;
      // l1, l2 and l3 are the weights of a, b and c. They sum to 1, and a point at corner a gives
      // l1 = 1 with the others 0; a negative weight means the point lies outside.
      const double l1 = ((b.y() - c.y()) * (lx - c.x()) + (c.x() - b.x()) * (ly - c.y())) / det;
      const double l2 = ((c.y() - a.y()) * (lx - c.x()) + (a.x() - c.x()) * (ly - c.y())) / det;
      const double l3 = 1 - l1 - l2;
      // The small tolerance lets neighbouring triangles both cover centres on their shared edge,
      // so rounding leaves no pinholes. It also lets weights go slightly negative, which is why
      // mix clamps its result.
      constexpr double edge = -1e-3;
      if (l1 < edge || l2 < edge || l3 < edge) {
        line[x] = 0;
        continue;
      }
      auto mix = [&](int u, int v, int t) {
        return std::clamp(static_cast<int>(std::lround(l1 * u + l2 * v + l3 * t)), 0, 255);
      };
      line[x] = qRgb(mix(ca.red(), cb.red(), cc.red()), mix(ca.green(), cb.green(), cc.green()),
                     mix(ca.blue(), cb.blue(), cc.blue()));
    }
  }
  p.blit(box, image, QRectF(0, 0, w, h), srccopy);
  return true;
}

// Vertices of 16 bytes start at 36, followed by the shapes as vertex indices: three for a triangle
// in mode 2, two opposite corners for a rectangle otherwise.
void EmfPlayer::gradient(Bytes r) {
  if (!r.has(0, 36))
    return;
  const std::uint64_t vertices = r.u32(24), shapes = r.u32(28);
  const std::uint32_t mode = r.u32(32);
  if (!r.has(36, vertices * 16))
    return;
  auto vertex = [&](std::uint64_t i, QPointF &pt, QColor &c) {
    // Indices come from the file; one out of range skips its shape and the rest are still drawn.
    if (i >= vertices)
      return false;
    const std::uint64_t o = 36 + i * 16;
    pt = QPointF(r.i32(o), r.i32(o + 4));
    // Channels are 16-bit with the intensity in the high byte: 0xff00 becomes 255.
    c = QColor(r.u16(o + 8) >> 8, r.u16(o + 10) >> 8, r.u16(o + 12) >> 8);
    return true;
  };
  const std::uint64_t shapesat = 36 + vertices * 16;
  const std::uint64_t each = mode == 2 ? 12 : 8;
  if (!r.has(shapesat, shapes * each))
    return;
  // Flat triangles and strips are drawn as ordinary polygons with the context's own brush and pen,
  // so both are borrowed here and put back at the end. The pen is off meanwhile, or each strip
  // would get an outline.
  const Brush saved = p.dc.brush;
  const Pen savedpen = p.dc.pen;
  p.dc.pen.style = Pen::null;
  for (std::uint64_t i = 0; i < shapes; ++i) {
    const std::uint64_t o = shapesat + i * each;
    QPointF a, b, c;
    QColor ca, cb, cc;
    if (mode == 2) {
      if (!vertex(r.u32(o), a, ca) || !vertex(r.u32(o + 4), b, cb) || !vertex(r.u32(o + 8), c, cc))
        continue;
      if (triangle(a, b, c, ca, cb, cc))
        continue;
      // The budget is spent for this triangle, so it is filled with the average of its corners.
      p.dc.brush = Brush();
      p.dc.brush.colour =
          QColor((ca.red() + cb.red() + cc.red()) / 3, (ca.green() + cb.green() + cc.green()) / 3,
                 (ca.blue() + cb.blue() + cc.blue()) / 3);
      p.polygon({a, b, c});
    } else { // rectangles shaded across (0) or down (1): in strips
      if (!vertex(r.u32(o), a, ca) || !vertex(r.u32(o + 4), b, cb))
        continue;
      const QRectF box = QRectF(a, b).normalized();
      constexpr int strips = 64;
      for (int s = 0; s < strips; ++s) {
        // Each strip takes the colour at its middle: f runs from 0.5 / 64, about 0.008, to 63.5 /
        // 64, about 0.992.
        const double f = (s + 0.5) / strips;
        p.dc.brush = Brush();
        p.dc.brush.colour = QColor(static_cast<int>(ca.red() + (cb.red() - ca.red()) * f),
                                   static_cast<int>(ca.green() + (cb.green() - ca.green()) * f),
                                   static_cast<int>(ca.blue() + (cb.blue() - ca.blue()) * f));
        // A strip is 2% longer than its share, so it runs under the next one and rounding or
        // smoothing leaves no seam between them.
        QRectF part = box;
        if (mode == 0)
          part = QRectF(box.left() + box.width() * s / strips, box.top(),
                        box.width() / strips * 1.02, box.height());
        else
          part = QRectF(box.left(), box.top() + box.height() * s / strips, box.width(),
                        box.height() / strips * 1.02);
        p.polygon({part.topLeft(), part.topRight(), part.bottomRight(), part.bottomLeft()});
      }
    }
  }
  p.dc.brush = saved;
  p.dc.pen = savedpen;
}

// Routes one record by type. Reads past the record's end give zero, so the short state records are
// not length-checked here; those where zeros would do harm, or which carry arrays, check first.
void EmfPlayer::play(std::uint32_t type, Bytes r) {
  const std::uint32_t a = r.u32(8);
  switch (type) {
  case emr_polybezier:
  case emr_polygon:
  case emr_polyline:
  case emr_polybezierto:
  case emr_polylineto:
  case emr_polydraw:
    polyrecord(type, r, false);
    break;
  case emr_polybezier16:
  case emr_polygon16:
  case emr_polyline16:
  case emr_polybezierto16:
  case emr_polylineto16:
  case emr_polydraw16:
    polyrecord(type, r, true);
    break;
  case emr_polypolyline:
  case emr_polypolygon:
    polypoly(type, r, false);
    break;
  case emr_polypolyline16:
  case emr_polypolygon16:
    polypoly(type, r, true);
    break;
  case emr_setwindowextex:
    p.setwindowext(QSizeF(r.i32(8), r.i32(12)));
    break;
  case emr_setwindoworgex:
    p.setwindoworg(point(r, 8));
    break;
  case emr_setviewportextex:
    p.setviewportext(QSizeF(r.i32(8), r.i32(12)));
    break;
  case emr_setviewportorgex:
    p.setviewportorg(point(r, 8));
    break;
  case emr_setpixelv:
    p.setpixel(point(r, 8), colourref(r.u32(16)));
    break;
  case emr_setmapmode:
    p.setmapmode(static_cast<int>(a));
    break;
  case emr_setbkmode:
    p.dc.bkmode = static_cast<int>(a);
    break;
  case emr_setpolyfillmode:
    p.dc.polyfill = static_cast<int>(a);
    break;
  case emr_setrop2:
    p.dc.rop2 = static_cast<int>(a);
    break;
  case emr_settextalign:
    p.dc.textalign = static_cast<int>(a);
    break;
  case emr_settextcolor:
    p.dc.textcolour = colourref(a);
    break;
  case emr_setbkcolor:
    p.dc.bkcolour = colourref(a);
    break;
  case emr_offsetcliprgn:
    p.offsetclip(point(r, 8));
    break;
  case emr_movetoex:
    p.moveto(point(r, 8));
    break;
  case emr_excludecliprect:
    p.excludecliprect(rect(r, 8));
    break;
  case emr_intersectcliprect:
    p.intersectcliprect(rect(r, 8));
    break;
  case emr_scaleviewportextex:
    p.scaleviewportext(r.i32(8), r.i32(12), r.i32(16), r.i32(20));
    break;
  case emr_scalewindowextex:
    p.scalewindowext(r.i32(8), r.i32(12), r.i32(16), r.i32(20));
    break;
  case emr_savedc:
    p.savedc();
    break;
  case emr_restoredc:
    // The value is signed: in GDI a negative one counts back from the latest save, -1 being that
    // save itself.
    p.restoredc(r.i32(8));
    break;
  case emr_setworldtransform:
  case emr_modifyworldtransform: {
    // A shortened record would read as zeros and collapse all later drawing to a point. Its mode
    // lies just past these 32 bytes; if that is missing it reads as 0, which matches no mode and
    // leaves the transform as it was.
    if (!r.has(0, 32))
      break;
    const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
    const std::uint32_t mode = type == emr_setworldtransform ? std::uint32_t{mwt_set} : r.u32(32);
    // Qt multiplies row vectors as GDI does, so x * world applies the record's transform first and
    // then the existing one.
    QTransform world = p.dc.world;
    if (mode == mwt_identity)
      world = QTransform();
    else if (mode == mwt_leftmultiply)
      world = x * world;
    else if (mode == mwt_rightmultiply)
      world = world * x;
    else if (mode == mwt_set)
      world = x;
    // One NaN or infinity would spread to all later coordinates, so such a result is dropped and
    // the previous transform stays.
    const double v[] = {world.m11(), world.m12(), world.m21(), world.m22(), world.dx(), world.dy()};
    bool sane = true;
    for (double d : v)
      sane = sane && std::isfinite(d);
    if (sane)
      p.dc.world = world;
    p.dc.advanced = true; // only the advanced graphics mode takes a world transform
    break;
  }
  // The top bit separates stock objects from table slots: 0x80000005 selects stock object 5, the
  // null brush, while 5 selects slot 5.
  case emr_selectobject:
    if (a & stockflag)
      p.selectstock(a & ~stockflag);
    else
      p.selectobject(a);
    break;
  case emr_createpen:
    createpen(r);
    break;
  case emr_extcreatepen:
    extcreatepen(r);
    break;
  case emr_createbrushindirect: {
    if (!r.has(0, 24))
      break;
    Brush brush;
    const std::uint32_t style = r.u32(12);
    // Style 0 is solid, and so are the styles not handled here, so an unknown one still fills with
    // its colour.
    brush.kind = style == 1 ? Brush::null : style == 2 ? Brush::hatched : Brush::solid;
    brush.colour = colourref(r.u32(16));
    brush.hatch = static_cast<int>(r.u32(20));
    p.setobject(slot(a), brush);
    break;
  }
  case emr_createmonobrush:
    patternbrush(r, true);
    break;
  case emr_createdibpatternbrushpt:
    patternbrush(r, false);
    break;
  case emr_deleteobject:
    p.deleteobject(a);
    break;
  case emr_extcreatefontindirectw:
    createfont(r);
    break;
  case emr_anglearc:
    p.anglearc(point(r, 8), r.u32(16), r.f32(20), r.f32(24));
    break;
  case emr_ellipse:
    p.ellipse(rect(r, 8));
    break;
  case emr_rectangle:
    p.rectangle(rect(r, 8));
    break;
  case emr_roundrect:
    p.roundrect(rect(r, 8), QSizeF(r.i32(24), r.i32(28)));
    break;
  case emr_arc:
    // The four arc records share a layout: the ellipse's box, then two points giving the start and
    // end directions. They differ in how the ends are joined.
    p.arc(rect(r, 8), point(r, 24), point(r, 32), GdiPlayer::ArcKind::arc);
    break;
  case emr_arcto:
    p.arc(rect(r, 8), point(r, 24), point(r, 32), GdiPlayer::ArcKind::arcto);
    break;
  case emr_chord:
    p.arc(rect(r, 8), point(r, 24), point(r, 32), GdiPlayer::ArcKind::chord);
    break;
  case emr_pie:
    p.arc(rect(r, 8), point(r, 24), point(r, 32), GdiPlayer::ArcKind::pie);
    break;
  case emr_lineto:
    p.lineto(point(r, 8));
    break;
  case emr_setarcdirection:
    p.dc.clockwise = a == 2;
    break;
  case emr_beginpath:
    p.beginpath();
    break;
  case emr_endpath:
    p.endpath();
    break;
  case emr_closefigure:
    p.closefigure();
    break;
  case emr_fillpath:
    // The two flags are fill and stroke, in that order, for this record and the two after it.
    p.fillpath(true, false);
    break;
  case emr_strokeandfillpath:
    p.fillpath(true, true);
    break;
  case emr_strokepath:
    p.fillpath(false, true);
    break;
  case emr_abortpath:
    p.abortpath();
    break;
  case emr_selectclippath:
    p.selectclippath(static_cast<int>(a));
    break;
  case emr_fillrgn:
  case emr_framergn: {
    Region rg;
    // A frame record has 8 more bytes, the stroke's width and height at 32, before its region
    // data. The region's length is at 24 and the brush index at 28 in both.
    const std::uint64_t at = type == emr_fillrgn ? 32 : 40;
    if (!r.has(0, at) || !region(r.part(at, r.u32(24)), rg))
      break;
    const GdiObject *o = p.object(r.u32(28));
    Brush brush;
    if (o && std::holds_alternative<Brush>(*o))
      brush = std::get<Brush>(*o);
    else if (r.u32(28) & stockflag)
      brush.colour = Qt::black;
    if (type == emr_fillrgn)
      p.fillregion(rg, brush);
    else
      p.frameregion(rg, brush, QSizeF(r.i32(32), r.i32(36)));
    break;
  }
  case emr_paintrgn:
  case emr_invertrgn: {
    Region rg;
    if (!r.has(0, 28) || !region(r.part(28, r.u32(24)), rg))
      break;
    if (type == emr_paintrgn)
      p.fillregion(rg, p.dc.brush);
    else
      p.invertregion(rg);
    break;
  }
  case emr_extselectcliprgn: {
    if (!r.has(0, 16))
      break;
    // A zero length, or region data that does not parse, is passed on as a null region with the
    // mode unchanged. A valid region of no rectangles is passed as an empty one, which is a
    // different request.
    Region rg;
    const std::uint32_t mode = r.u32(12);
    if (a == 0 || !region(r.part(16, a), rg))
      p.selectclipregion(nullptr, static_cast<int>(mode));
    else
      p.selectclipregion(&rg, static_cast<int>(mode));
    break;
  }
  case emr_bitblt:
  case emr_stretchblt:
  case emr_maskblt:
  case emr_setdibitstodevice:
  case emr_stretchdibits:
  case emr_alphablend:
  case emr_transparentblt:
    bitmap(type, r);
    break;
  case emr_exttextouta:
    // The text block begins at 36, after the bounds, the graphics mode and two scale factors.
    text(r, 36, false);
    break;
  case emr_exttextoutw:
    text(r, 36, true);
    break;
  case emr_polytextouta:
  case emr_polytextoutw: {
    // Text blocks of 40 bytes follow one another from 40, each pointing to its string elsewhere in
    // the record. The loop also stops at the first block that does not fit, so a huge count ends
    // early.
    const std::uint64_t n = r.u32(36);
    for (std::uint64_t i = 0; i < n && r.has(40 + i * 40, 40); ++i)
      text(r, 40 + i * 40, type == emr_polytextoutw);
    break;
  }
  case emr_gradientfill:
    gradient(r);
    break;
  default:
    break; // palettes, colour management, comments and EMF+: nothing to draw
  }
}

} // namespace

// Accepts a file whose first record is a header of at least 88 bytes, with the expected signature,
// lying wholly inside the file. On success the device and millimetre sizes are positive, which the
// scale computations elsewhere divide by.
std::optional<EmfHeader> reademfheader(Bytes file) {
  if (!file.has(0, 88) || file.u32(0) != emr_header || file.u32(40) != 0x464D4520)
    return std::nullopt;
  const std::uint32_t size = file.u32(4);
  if (size < 88 || !file.has(0, size))
    return std::nullopt;
  EmfHeader h;
  auto rect = [&](std::uint64_t o) {
    return QRectF(QPointF(file.i32(o), file.i32(o + 4)),
                  QPointF(file.i32(o + 8), file.i32(o + 12)));
  };
  // The bounds are in device pixels, the frame in hundredths of a millimetre.
  h.bounds = rect(8);
  h.frame = rect(24);
  h.handles = file.u16(56);
  h.device = QSizeF(file.i32(72), file.i32(76));
  h.millimetres = QSizeF(file.i32(80), file.i32(84));
  // The micrometre size is finer, but some writers leave junk in it: it is
  // taken only where it agrees with the millimetres.
  if (size >= 108 && file.i32(100) > 0 && file.i32(104) > 0) {
    // 319,800 micrometres beside 320 mm gives 319.8 and is taken; 3,200 gives 3.2, too far off,
    // and the whole millimetres stay.
    const QSizeF micro(file.i32(100) / 1000.0, file.i32(104) / 1000.0);
    if (std::abs(micro.width() - h.millimetres.width()) < 1 &&
        std::abs(micro.height() - h.millimetres.height()) < 1)
      h.millimetres = micro;
  }
  // Replaced as a set, since pixels and millimetres matter only as a ratio; one invented value
  // beside a real one would give an arbitrary scale.
  if (h.device.width() <= 0 || h.device.height() <= 0 || h.millimetres.width() <= 0 ||
      h.millimetres.height() <= 0) {
    h.device = QSizeF(1024, 768); // a plausible screen at 96 dpi
    h.millimetres = QSizeF(1024 * 25.4 / 96, 768 * 25.4 / 96);
  }
  return h;
}

// Gives the picture's area in hundredths of a millimetre. The frame is used when it has an area;
// otherwise the area comes from the pixel bounds, which can still be unusable, so callers check
// the result.
QRectF emfpicturerect(const EmfHeader &h) {
  if (h.frame.width() > 0 && h.frame.height() > 0)
    return h.frame;
  const double mx = h.millimetres.width() * 100 / h.device.width();
  const double my = h.millimetres.height() * 100 / h.device.height();
  const QRectF b = h.bounds.normalized();
  // Bounds include their last pixel, so 0 to 99 covers 100 pixels. On a device 1280 pixels and 320
  // mm wide mx is 25, which makes those 100 pixels 2500 units, or 25 mm.
  return QRectF(b.left() * mx, b.top() * my, (b.width() + 1) * mx, (b.height() + 1) * my);
}

void playemf(Bytes file, const EmfHeader &h, QPainter &painter, const QRectF &output) {
  QRectF picture = emfpicturerect(h);
  if (picture.width() <= 0 || picture.height() <= 0)
    return;
  const QTransform devicetomm =
      QTransform::fromScale(h.millimetres.width() * 100 / h.device.width(),
                            h.millimetres.height() * 100 / h.device.height());
  // A file that also carries EMF+ drawing is laid out from the corner of
  // its bounds: the frame such writers record lies off the drawing by a
  // pixel or two of their device.
  const std::uint32_t headersize = file.u32(4);
  if (file.u32(headersize) == emr_gdicomment && file.u32(headersize + 12) == emfplusmark &&
      h.frame.width() > 0 && h.frame.height() > 0)
    picture.moveTopLeft(devicetomm.map(h.bounds.topLeft()));
  // In Qt the leftmost factor applies first: the picture's corner goes to the origin, its size is
  // scaled to the output's, and the result moves to the output's corner. The two axes scale
  // separately, so keeping the proportions is up to the caller's rectangle.
  const QTransform mmtoout =
      QTransform::fromTranslate(-picture.left(), -picture.top()) *
      QTransform::fromScale(output.width() / picture.width(), output.height() / picture.height()) *
      QTransform::fromTranslate(output.left(), output.top());
  GdiPlayer player(
      painter, devicetomm * mmtoout,
      QSizeF(h.device.width() / h.millimetres.width(), h.device.height() / h.millimetres.height()),
      output);
  // The scale is relative to the picture's size at 96 dpi: 2540 units are one inch or 96 pixels,
  // so an output 192 wide gives 2.
  player.setnaturalscale(output.width() / (picture.width() * 96 / 2540));
  // The table keeps at least one slot even when the header declares no handles.
  player.resizetable(std::max<std::size_t>(h.handles, 1));
  EmfPlayer records(player);
  // It gets the same transform and scale as the GDI player, so drawing from both lands in the same
  // place.
  EmfPlusPlayer plus(painter, devicetomm * mmtoout, output,
                     output.width() / (picture.width() * 96 / 2540));
  bool inpath = false; // a path's outlines are kept whoever draws
  std::uint64_t offset = 0;
  while (file.has(offset, 8)) {
    const std::uint32_t type = file.u32(offset), size = file.u32(offset + 4);
    // The size counts the 8 bytes of type and size, so a smaller one is invalid, and a zero would
    // keep the loop on the same record for ever.
    if (size < 8 || !file.has(offset, size))
      break; // a damaged record ends the picture
    if (type == emr_eof)
      break;
    if (type == emr_beginpath)
      inpath = true;
    else if (type == emr_endpath || type == emr_abortpath)
      inpath = false;
    if (type == emr_gdicomment && size >= 16 && file.u32(offset + 12) == emfplusmark) {
      // The comment's length includes the 4-byte mark, so the records start at 16 and run for data
      // - 4 bytes. As size is at least 16, size - 12 cannot wrap. A length that does not fit drops
      // the comment.
      const std::uint32_t data = file.u32(offset + 8);
      if (data >= 4 && data <= size - 12)
        plus.play(file.part(offset + 16, data - 4));
    } else if (offset > 0 && (inpath || plus.gdidraws() || !emfrecorddraws(type))) {
      // The header at offset 0 is never played. Records that emfrecorddraws does not count as
      // drawing get here even while EMF+ does the drawing, so the context's state and objects are
      // current when GDI drawing resumes.
      records.play(type, file.part(offset, size));
    }
    offset += size;
  }
}

} // namespace metafile
