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
