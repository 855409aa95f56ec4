// The state of a GDI device context as metafiles drive it: mapping, the
// selected objects, colours and modes. EMF and WMF share it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace metafile {

// GDI's numbers for the modes the records set.
enum MapMode {
  mm_text = 1,
  mm_lometric,
  mm_himetric,
  mm_loenglish,
  mm_hienglish,
  mm_twips,
  mm_isotropic,
  mm_anisotropic
};
enum BkMode { bk_transparent = 1, bk_opaque = 2 };
enum PolyFill { fill_alternate = 1, fill_winding = 2 };
enum TextAlign { ta_updatecp = 1, ta_right = 2, ta_center = 6, ta_bottom = 8, ta_baseline = 24 };
// How a clip record combines its shape with the clip region.
enum ClipMode { rgn_and = 1, rgn_or, rgn_xor, rgn_diff, rgn_copy };
// How a world-transform record changes the world transform.
enum WorldMode { mwt_identity = 1, mwt_leftmultiply, mwt_rightmultiply, mwt_set };
// The stock objects: an object index with stockflag set names one of these.
constexpr std::uint32_t stockflag = 0x80000000u;
enum StockObject {
  white_brush = 0,
  ltgray_brush,
  gray_brush,
  dkgray_brush,
  black_brush,
  null_brush,
  white_pen,
  black_pen,
  null_pen,
  oem_fixed_font = 10,
  ansi_fixed_font,
  ansi_var_font,
  system_font,
  device_default_font,
  default_palette,
  system_fixed_font,
  default_gui_font,
  dc_brush,
  dc_pen
};
// The raster operations the blits know.
enum RasterOp : std::uint32_t {
  srccopy = 0x00CC0020,
  srcpaint = 0x00EE0086,
  srcand = 0x008800C6,
  srcinvert = 0x00660046,
  notsrccopy = 0x00330008,
  patcopy = 0x00F00021,
  patinvert = 0x005A0049,
  patpaint = 0x00FB0A09,
  blackness = 0x00000042,
  whiteness = 0x00FF0062,
  dstinvert = 0x00550009,
  nop = 0x00AA0029
};

// A COLORREF: 0x00BBGGRR.
inline QColor colourref(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xff), static_cast<int>(c >> 8 & 0xff),
                static_cast<int>(c >> 16 & 0xff));
}

struct Pen {
  enum Style { solid = 0, dash, dot, dashdot, dashdotdot, null, insideframe, userstyle, alternate };
  Style style = solid;
  double width = 0; // logical units; 0 is one pixel whatever the mapping
  QColor colour = Qt::black;
  bool geometric = false; // an extended pen whose caps, joins and dashes scale
  Qt::PenCapStyle cap = Qt::RoundCap;
  Qt::PenJoinStyle join = Qt::RoundJoin;
  std::vector<double> dashes; // user style, in logical units
};

struct Brush {
  enum Kind { solid, null, hatched, pattern };
  Kind kind = solid;
  QColor colour = Qt::white;
  int hatch = 0;
  QImage image; // a pattern brush's tile
};

struct Font {
  double height = 0; // < 0: character height; > 0: cell height; 0: a default
  double width = 0;
  double escapement = 0; // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false, underline = false, strikeout = false;
  int charset = 1;
  QString face;
};

// A region in device units.
struct Region {
  QPainterPath path;
};

// One slot of the object table; monostate is a free slot or an object we do
// not use (palettes, colour spaces).
using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Region>;

struct DcState {
  int mapmode = mm_text;
  QPointF winorg{0, 0}, vporg{0, 0};
  QSizeF winext{1, 1}, vpext{1, 1};
  QTransform world;
  bool advanced = false; // the advanced graphics mode: figures keep their last pixels
  Pen pen;
  Brush brush;
  Font font;
  QColor textcolour = Qt::black, bkcolour = Qt::white;
  int bkmode = bk_opaque;
  int polyfill = fill_alternate;
  int rop2 = 13; // R2_COPYPEN
  int textalign = 0;
  bool clockwise = false; // arc direction
  QPointF current;
  std::optional<QPainterPath> clip; // output coordinates; none: no clipping
};

} // namespace metafile
