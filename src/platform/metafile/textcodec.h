// 8-bit metafile text: written in the ANSI code page of the machine that
// made it, which for our users' files is CP932 unless the font's character
// set names another.
#pragma once

#include <QString>

#include "bytes.h"

namespace metafile {

QString decodeansi(Bytes text, int charset);

} // namespace metafile
