#include "platform/picture/metafile/textcodec.h"

#include <QStringDecoder>
#include <cstdint>
#include <string>

#include "platform/text/sjiscodec.h"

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

enum class Symbols { none, symbol, wingdings, wingdings2, other };

Symbols symbolsof(const QString &face) {
  const QString f = face.trimmed().toLower();
  if (f == u"symbol")
    return Symbols::symbol;
  if (f == u"wingdings")
    return Symbols::wingdings;
  if (f == u"wingdings 2")
    return Symbols::wingdings2;
  if (f == u"wingdings 3" || f == u"webdings" || f == u"marlett")
    return Symbols::other;
  return Symbols::none;
}

struct Symbol {
  std::uint8_t code;
  char16_t unicode;
};

// Greek letters and mathematical signs; the codes below 0x80 not listed
// are the ASCII characters themselves.
constexpr Symbol symbolfont[] = {
    {0x22, u'∀'}, {0x24, u'∃'}, {0x27, u'∋'}, {0x2A, u'∗'},  {0x2D, u'−'},  {0x40, u'≅'},
    {0x41, u'Α'}, {0x42, u'Β'}, {0x43, u'Χ'}, {0x44, u'Δ'},  {0x45, u'Ε'},  {0x46, u'Φ'},
    {0x47, u'Γ'}, {0x48, u'Η'}, {0x49, u'Ι'}, {0x4A, u'ϑ'},  {0x4B, u'Κ'},  {0x4C, u'Λ'},
    {0x4D, u'Μ'}, {0x4E, u'Ν'}, {0x4F, u'Ο'}, {0x50, u'Π'},  {0x51, u'Θ'},  {0x52, u'Ρ'},
    {0x53, u'Σ'}, {0x54, u'Τ'}, {0x55, u'Υ'}, {0x56, u'ς'},  {0x57, u'Ω'},  {0x58, u'Ξ'},
    {0x59, u'Ψ'}, {0x5A, u'Ζ'}, {0x5C, u'∴'}, {0x5E, u'⊥'},  {0x61, u'α'},  {0x62, u'β'},
    {0x63, u'χ'}, {0x64, u'δ'}, {0x65, u'ε'}, {0x66, u'φ'},  {0x67, u'γ'},  {0x68, u'η'},
    {0x69, u'ι'}, {0x6A, u'ϕ'}, {0x6B, u'κ'}, {0x6C, u'λ'},  {0x6D, u'μ'},  {0x6E, u'ν'},
    {0x6F, u'ο'}, {0x70, u'π'}, {0x71, u'θ'}, {0x72, u'ρ'},  {0x73, u'σ'},  {0x74, u'τ'},
    {0x75, u'υ'}, {0x76, u'ϖ'}, {0x77, u'ω'}, {0x78, u'ξ'},  {0x79, u'ψ'},  {0x7A, u'ζ'},
    {0x7E, u'∼'}, {0xA0, u'€'}, {0xA1, u'ϒ'}, {0xA2, u'′'},  {0xA3, u'≤'},  {0xA4, u'⁄'},
    {0xA5, u'∞'}, {0xA6, u'ƒ'}, {0xA7, u'♣'}, {0xA8, u'♦'},  {0xA9, u'♥'},  {0xAA, u'♠'},
    {0xAB, u'↔'}, {0xAC, u'←'}, {0xAD, u'↑'}, {0xAE, u'→'},  {0xAF, u'↓'},  {0xB0, u'°'},
    {0xB1, u'±'}, {0xB2, u'″'}, {0xB3, u'≥'}, {0xB4, u'×'},  {0xB5, u'∝'},  {0xB6, u'∂'},
    {0xB7, u'•'}, {0xB8, u'÷'}, {0xB9, u'≠'}, {0xBA, u'≡'},  {0xBB, u'≈'},  {0xBC, u'…'},
    {0xBF, u'↵'}, {0xC0, u'ℵ'}, {0xC1, u'ℑ'}, {0xC2, u'ℜ'},  {0xC3, u'℘'},  {0xC4, u'⊗'},
    {0xC5, u'⊕'}, {0xC6, u'∅'}, {0xC7, u'∩'}, {0xC8, u'∪'},  {0xC9, u'⊃'},  {0xCA, u'⊇'},
    {0xCB, u'⊄'}, {0xCC, u'⊂'}, {0xCD, u'⊆'}, {0xCE, u'∈'},  {0xCF, u'∉'},  {0xD0, u'∠'},
    {0xD1, u'∇'}, {0xD2, u'®'}, {0xD3, u'©'}, {0xD4, u'™'},  {0xD5, u'∏'},  {0xD6, u'√'},
    {0xD7, u'⋅'}, {0xD8, u'¬'}, {0xD9, u'∧'}, {0xDA, u'∨'},  {0xDB, u'⇔'},  {0xDC, u'⇐'},
    {0xDD, u'⇑'}, {0xDE, u'⇒'}, {0xDF, u'⇓'}, {0xE0, u'◊'},  {0xE1, u'〈'}, {0xE2, u'®'},
    {0xE3, u'©'}, {0xE4, u'™'}, {0xE5, u'∑'}, {0xF1, u'〉'}, {0xF2, u'∫'},
};

constexpr Symbol wingdings[] = {
    {0x21, u'✏'}, {0x22, u'✂'}, {0x23, u'✁'}, {0x28, u'☎'}, {0x29, u'✆'}, {0x2A, u'✉'},
    {0x36, u'⌛'}, {0x37, u'⌨'}, {0x3E, u'✇'}, {0x3F, u'✍'}, {0x41, u'✌'}, {0x45, u'☜'},
    {0x46, u'☞'}, {0x47, u'☝'}, {0x48, u'☟'}, {0x4A, u'☺'}, {0x4C, u'☹'}, {0x4E, u'☠'},
    {0x4F, u'⚐'}, {0x51, u'✈'}, {0x52, u'☼'}, {0x54, u'❄'}, {0x56, u'✞'}, {0x58, u'✠'},
    {0x59, u'✡'}, {0x5A, u'☪'}, {0x5B, u'☯'}, {0x5D, u'☸'}, {0x5E, u'♈'}, {0x5F, u'♉'},
    {0x60, u'♊'}, {0x61, u'♋'}, {0x62, u'♌'}, {0x63, u'♍'}, {0x64, u'♎'}, {0x65, u'♏'},
    {0x66, u'♐'}, {0x67, u'♑'}, {0x68, u'♒'}, {0x69, u'♓'}, {0x6C, u'●'}, {0x6D, u'❍'},
    {0x6E, u'■'}, {0x6F, u'□'}, {0x71, u'❑'}, {0x72, u'❒'}, {0x73, u'⬧'}, {0x74, u'⧫'},
    {0x75, u'◆'}, {0x76, u'❖'}, {0x77, u'⬥'}, {0x78, u'⌧'}, {0x7A, u'⌘'}, {0x7B, u'❀'},
    {0x7C, u'✿'}, {0x7D, u'❝'}, {0x7E, u'❞'}, {0x80, u'⓪'}, {0x81, u'①'}, {0x82, u'②'},
    {0x83, u'③'}, {0x84, u'④'}, {0x85, u'⑤'}, {0x86, u'⑥'}, {0x87, u'⑦'}, {0x88, u'⑧'},
    {0x89, u'⑨'}, {0x8A, u'⑩'}, {0x8B, u'⓿'}, {0x8C, u'❶'}, {0x8D, u'❷'}, {0x8E, u'❸'},
    {0x8F, u'❹'}, {0x90, u'❺'}, {0x91, u'❻'}, {0x92, u'❼'}, {0x93, u'❽'}, {0x94, u'❾'},
    {0x95, u'❿'}, {0x9F, u'•'}, {0xA1, u'○'}, {0xA4, u'◉'}, {0xA5, u'◎'}, {0xA7, u'▪'},
    {0xA8, u'◻'}, {0xAA, u'✦'}, {0xAB, u'★'}, {0xAC, u'✶'}, {0xAD, u'✴'}, {0xAE, u'✹'},
    {0xAF, u'✵'}, {0xB1, u'⌖'}, {0xD5, u'⌫'}, {0xD6, u'⌦'}, {0xD8, u'➢'}, {0xDF, u'←'},
    {0xE0, u'→'}, {0xE1, u'↑'}, {0xE2, u'↓'}, {0xE8, u'➔'}, {0xEF, u'⇦'}, {0xF0, u'⇨'},
    {0xF1, u'⇧'}, {0xF2, u'⇩'}, {0xFB, u'✗'}, {0xFC, u'✓'}, {0xFD, u'☒'}, {0xFE, u'☑'},
};

constexpr Symbol wingdings2[] = {
    {0x24, u'✎'}, {0x25, u'✂'}, {0x26, u'✁'}, {0x28, u'✆'}, {0x3E, u'☜'}, {0x3F, u'☞'},
    {0x40, u'☚'}, {0x41, u'☛'}, {0x42, u'☜'}, {0x43, u'☞'}, {0x44, u'☚'}, {0x45, u'☛'},
    {0x46, u'☝'}, {0x47, u'☟'}, {0x4F, u'✗'}, {0x50, u'✓'}, {0x51, u'☒'}, {0x52, u'☑'},
    {0x53, u'☒'}, {0x54, u'☒'}, {0x69, u'⓪'}, {0x6A, u'①'}, {0x6B, u'②'}, {0x6C, u'③'},
    {0x6D, u'④'}, {0x6E, u'⑤'}, {0x6F, u'⑥'}, {0x70, u'⑦'}, {0x71, u'⑧'}, {0x72, u'⑨'},
    {0x73, u'⑩'}, {0x74, u'⓿'}, {0x75, u'❶'}, {0x76, u'❷'}, {0x77, u'❸'}, {0x78, u'❹'},
    {0x79, u'❺'}, {0x7A, u'❻'}, {0x7B, u'❼'}, {0x7C, u'❽'}, {0x7D, u'❾'}, {0x7E, u'❿'},
    {0x80, u'☉'}, {0x81, u'○'}, {0x82, u'☽'}, {0x83, u'☾'}, {0x85, u'†'}, {0x86, u'✝'},
    {0x97, u'●'}, {0x98, u'⬤'}, {0x99, u'○'}, {0x9A, u'◯'}, {0x9C, u'◉'}, {0xA0, u'▪'},
    {0xA1, u'■'}, {0xA2, u'⬛'}, {0xA3, u'□'}, {0xB7, u'◆'}, {0xBA, u'◖'}, {0xBB, u'◗'},
    {0xC3, u'✚'}, {0xF3, u'✯'}, {0xF8, u'※'}, {0xF9, u'⁂'},
};

template <std::size_t n> char16_t lookup(const Symbol (&table)[n], unsigned code) {
  for (const Symbol &s : table)
    if (s.code == code)
      return s.unicode;
  return 0;
}

} // namespace

bool issymbolface(const QString &face) {
  return symbolsof(face) != Symbols::none;
}

QString symboltext(const QString &face, const QString &codes) {
  const Symbols kind = symbolsof(face);
  if (kind == Symbols::none)
    return codes;
  QString out;
  out.reserve(codes.size());
  for (const QChar c : codes) {
    unsigned code = c.unicode();
    if (code >= 0xF000 && code <= 0xF0FF)
      code -= 0xF000;
    if (code < 0x20 || code > 0xFF) {
      out.append(c);
      continue;
    }
    char16_t u = 0;
    if (kind == Symbols::symbol)
      u = code < 0x80 && !lookup(symbolfont, code) ? static_cast<char16_t>(code)
                                                   : lookup(symbolfont, code);
    else if (kind == Symbols::wingdings)
      u = lookup(wingdings, code);
    else if (kind == Symbols::wingdings2)
      u = lookup(wingdings2, code);
    if (code == 0x20)
      u = u' ';
    out.append(QChar(u ? u : static_cast<char16_t>(0xF000 + code)));
  }
  return out;
}

QString decodeansi(Bytes text, int charset) {
  const auto *chars = reinterpret_cast<const char *>(text.data());
  const auto size = static_cast<qsizetype>(text.size());
  if (charset == 0 || charset == 1 || charset == 128)
    return fromcp932(std::string(chars, text.size()));
  if (charset == 2 || charset == 77) // symbol and Mac fonts: one byte a glyph
    return QString::fromLatin1(chars, size);
  if (const char *name = codepageof(charset)) {
    QStringDecoder decoder(name);
    if (decoder.isValid())
      return decoder.decode(QByteArrayView(chars, size));
  }
  return QString::fromLatin1(chars, size);
}

} // namespace metafile
