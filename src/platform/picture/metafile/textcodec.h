// 8-bit metafile text: written in the ANSI code page of the machine that
// made it, which for our users' files is CP932 unless the font's character
// set names another.
#pragma once

#include <QString>

#include "platform/picture/metafile/bytes.h"

namespace metafile {

QString decodeansi(Bytes text, int charset);

// Whether face is a font of pictures (Symbol, Wingdings, Webdings): its
// codes are no letters of any code page.
bool issymbolface(const QString &face);
// The characters that stand for the codes of such a font, given as 0x20 to
// 0xff or, as Unicode text names them, U+F020 to U+F0FF. Codes we know no
// symbol for stay in that private range, where an installed copy of the
// font finds its own glyphs and other fonts show their missing-glyph box.
QString symboltext(const QString &face, const QString &codes);

} // namespace metafile
