/*
 * Turns a metafile's 8-bit text into a QString, with the font's character set number choosing the
 * decoder. CP932 and the one-byte sets are settled first; other numbers are looked up as a code
 * page name for Qt. Latin-1 takes whatever is left, so some text comes back for an unknown set.
 */
#include "textcodec.h"

#include <QStringDecoder>
#include <string>

#include "sjiscodec.h"

namespace metafile {
namespace {

// The code page a font's character set implies; null for CP932 or unknown.
const char *codepageof(int charset) {
  switch (charset) {
  case 129:
    return "windows-949";
  case 134:
    return "GBK";
  case 136:
    return "Big5";
  case 161:
    return "windows-1253";
  case 162:
    return "windows-1254";
  case 163:
    return "windows-1258";
  case 177:
    return "windows-1255";
  case 178:
    return "windows-1256";
  case 186:
    return "windows-1257";
  case 204:
    return "windows-1251";
  case 222:
    return "windows-874";
  case 238:
    return "windows-1250";
  default:
    return nullptr;
  }
}

} // namespace

QString decodeansi(Bytes text, int charset) {
  const auto *chars = reinterpret_cast<const char *>(text.data());
  const auto size = static_cast<qsizetype>(text.size());
  if (charset == 0 || charset == 1 || charset == 128)
    return fromcp932(std::string(chars, text.size()));
  if (charset == 2 || charset == 77) // symbol and Mac fonts: one byte a glyph
    return QString::fromLatin1(chars, size);
  if (const char *name = codepageof(charset)) {
    // Qt may have no converter for a name, which leaves the decoder invalid and the text to
    // Latin-1 below. With set 204, byte 0xC0 is then "À" instead of the Cyrillic "А".
    QStringDecoder decoder(name);
    if (decoder.isValid())
      return decoder.decode(QByteArrayView(chars, size));
  }
  return QString::fromLatin1(chars, size);
}

} // namespace metafile
