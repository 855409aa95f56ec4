// 8-bit metafile text: written in the ANSI code page of the machine that
// made it, which for our users' files is CP932 unless the font's character
// set names another.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/picture/metafile/bytes.h"

namespace metafile {

QString decodeansi(Bytes text, int charset);

// The characters glyph indices of a Windows core font (Arial, Times New
// Roman, Courier New...) stand for, when all lie in the Macintosh standard
// set those fonts begin with; null otherwise or where the font is
// installed. The metric-compatible fonts standing in for them have glyphs
// of their own order, so their text is drawn as characters.
QString glyphtext(const QString &face, const std::vector<std::uint32_t> &glyphs);

// Windows' metrics of a core font, in ems, for the stand-in drawing it;
// none for other faces or where the font is installed.
struct CoreFontMetrics {
  double ascent, descent, average;
};
std::optional<CoreFontMetrics> corefontmetrics(const QString &face);

// Whether face is a font of pictures (Symbol, Wingdings, Webdings): its
// codes are no letters of any code page.
bool issymbolface(const QString &face);
// The characters that stand for the codes of such a font, given as 0x20 to
// 0xff or, as Unicode text names them, U+F020 to U+F0FF. Codes we know no
// character for stay in that private range, where a copy of the font finds
// its own glyphs and other fonts show their missing-glyph box; a machine
// with the font installed keeps all its codes.
QString symboltext(const QString &face, const QString &codes);
// The fonts that draw those characters, best first; empty when the face is
// no such font or is installed.
QStringList symbolfamilies(const QString &face);

} // namespace metafile
