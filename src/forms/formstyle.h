// Fonts and colours the windows are designed with.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

inline constexpr const char *pgothic = "ＭＳ Ｐゴシック"; // mapped to the IPA fonts at start
inline constexpr const char *gothic = "ＭＳ ゴシック";

// A font by its Windows name, sized in pixels.
QFont formfont(int pixels, const char *family = pgothic, bool bold = false);

void setcolour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// The show colour bgcolor (0x00BBGGRR) as a Qt colour.
QColor bgcolour();
