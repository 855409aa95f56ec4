// Fonts and colours the windows are designed with.
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "platform/show/showstyle.h"

inline constexpr const char *pgothic = "ＭＳ Ｐゴシック"; // mapped to the IPA fonts at start
inline constexpr const char *gothic = "ＭＳ ゴシック";

// A font by its Windows name, sized in pixels.
QFont formfont(int pixels, const char *family = pgothic, bool bold = false);

void setcolour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// How well two colours tell apart: the ratio of their relative luminances,
// lighter over darker, each plus 0.05 (1 for equal colours, 21 for black on
// white). Text reads against what is behind it from readablecontrast on.
double contrast(const QColor &a, const QColor &b);
inline constexpr double readablecontrast = 4.5;

// A push button's caption in the colour its window was designed with, when
// that colour reads on the button's face. A standard button draws its caption
// in the system's button-text colour whatever its font says, so a colour that
// would vanish there (white on a light face) gives way to the style's own.
void captioncolour(QPushButton *button, const QColor &colour);

// A show's caption line and bar in the show's caption colours.
void showcaptioncolours(QWidget *caption, QWidget *bar);

// Controls at their designed places (client coordinates of the parent).
template <typename W> W *place(QWidget *parent, int x, int y, int w, int h) {
  auto *widget = new W(parent);
  widget->setGeometry(x, y, w, h);
  return widget;
}

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h);
QLineEdit *edit(QWidget *parent, int x, int y, int w, int h, bool readonly);
// A raised panel, filled with colour when one is given.
QFrame *panel(QWidget *parent, int x, int y, int w, int h, QColor colour = QColor());
// A control's hint, which is also what a screen reader speaks for a control
// without a caption.
void hint(QWidget *widget, const char *text);
QLabel *label(QWidget *parent, const QString &caption, int x, int y);
