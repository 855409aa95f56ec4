#include "platform/picture/metafile/textcodec.h"

#include <QFontDatabase>
#include <QStringDecoder>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// The fonts of pictures, and what each code of theirs draws as Unicode
// names it: a row of sixteen codes a line from 0x20 to 0xFF, U+FFFD where
// a code has no character of its own.
constexpr char32_t symbolfont[] = U" !∀#∃%&∋()∗+,−./"   // 20
                                  U"0123456789:;<=>?"   // 30
                                  U"≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟ"   // 40
                                  U"ΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_"   // 50
                                  U"‾αβχδεφγηιϕκλμνο"   // 60
                                  U"πθρστυϖωξψζ{|}∼�"   // 70
                                  U"����������������"   // 80
                                  U"����������������"   // 90
                                  U"€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓"   // A0
                                  U"°±″≥×∝∂•÷≠≡≈…⏐⎯↵"   // B0
                                  U"ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉"   // C0
                                  U"∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓"   // D0
                                  U"◊〈®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪"  // E0
                                  U"�〉∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭�"; // F0

constexpr char32_t wingdings[] =
    U" 🖉✂✁👓🕭🕮🕯🕿✆🖂🖃📪📫📬📭"      // 20
    U"📁📂📄🗏🗐🗄⌛🖮🖰🖲🖳🖴🖫🖬✇✍"   // 30
    U"🖎✌👌👍👎☜☞☝☟🖐☺😐☹💣☠🏳"        // 40
    U"🏱✈☼💧❄🕆✞🕈✠✡☪☯ॐ☸♈♉"            // 50
    U"♊♋♌♍♎♏♐♑♒♓🙰🙵●🔾■□"             // 60
    U"🞐❑❒⬧⧫◆❖⬥⌧⮹⌘🏵🏶🙶🙷�"           // 70
    U"⓪①②③④⑤⑥⑦⑧⑨⑩⓿❶❷❸❹"                                                // 80
    U"❺❻❼❽❾❿🙢🙠🙡🙣🙞🙜🙝🙟·•"         // 90
    U"▪⚪🞆🞈◉◎🔿▪◻🟂✦★✶✴✹✵"            // A0
    U"⯐⌖⟡⌑⯑✪✰🕐🕑🕒🕓🕔🕕🕖🕗🕘"       // B0
    U"🕙🕚🕛⮰⮱⮲⮳⮴⮵⮶⮷🙪🙫🙕🙔🙗"        // C0
    U"🙖🙐🙑🙒🙓⌫⌦⮘⮚⮙⮛⮈⮊⮉⮋🡨"          // D0
    U"🡪🡩🡫🡬🡭🡯🡮🡸🡺🡹🡻🡼🡽🡿🡾⇦" // E0
    U"⇨⇧⇩⬄⇳⬁⬀⬃⬂🢬🢭🗶✔🗷🗹�";          // F0

constexpr char32_t wingdings2[] =
    U" 🖊🖋🖌🖍✄✀🕾🕽🗅🗆🗇🗈🗉🗊🗋"      // 20
    U"🗌🗍📋🗑🗔🖵🖶🖷🖸🖭🖯🖱🖒🖓🖘🖙" // 30
    U"🖚🖛👈👉🖜🖝🖞🖟🖠🖡👆👇🖢🖣🖑🗴" // 40
    U"✓🗵☑⮽☒⮾⮿🛇⦸🙱🙴🙲🙳‽🙹🙺"         // 50
    U"🙻🙦🙤🙥🙧🙚🙘🙙🙛⓪①②③④⑤⑥"        // 60
    U"⑦⑧⑨⑩⓿❶❷❸❹❺❻❼❽❾❿�"                                                 // 70
    U"☉🌕☽☾⸿✝🕇🕜🕝🕞🕟🕠🕡🕢🕣🕤"      // 80
    U"🕥🕦🕧🙨🙩⋅🞄⦁●●🞅🞇🞉⊙⦿🞌"       // 90
    U"🞍◾■□🞑🞒🞓🞔▣🞕🞖🞗🞘⬩⬥◇"        // A0
    U"🞚◈🞛🞜🞝🞞⬪⬧◊🞠◖◗⯊⯋⯀⯁"           // B0
    U"⬟⯂⬣⬢⯃⯄🞡🞢🞣🞤🞥🞦🞧🞨🞩🞪"       // C0
    U"🞫🞬🞭🞮🞯🞰🞱🞲🞳🞴🞵🞶🞷🞸🞹🞺" // D0
    U"🞻🞼🞽🞾🞿🟀🟂🟄🟆🟉🟊✶🟌🟎🟐🟒"  // E0
    U"✹🟃🟇✯🟍🟔⯌⯍※⁂������";            // F0

constexpr char32_t wingdings3[] =
    U" ⭠⭢⭡⭣⭦⭧⭩⭨⭰⭲⭱⭳⭶⭸⭻"                   // 20
    U"⭽⭤⭥⭪⭬⭫⭭⭍⮠⮡⮢⮣⮤⮥⮦⮧"                 // 30
    U"⮐⮑⮒⮓⮀⮃⭾⭿⮄⮆⮅⮇⮏⮍⮎⮌"                 // 40
    U"⭮⭯⎋⌤⌃⌥␣⍽⇪⮸🢠🢡🢢🢣🢤🢥"           // 50
    U"🢦🢧🢨🢩🢪🢫🡐🡒🡑🡓🡔🡕🡗🡖🡘🡙" // 60
    U"▲▼△▽◀▶◁▷◣◢◤◥🞀🞂🞁�"              // 70
    U"🞃⮜⮞⮝⮟�����������"                // 80
    U"����������������"                                                 // 90
    U"����������������"                                                 // A0
    U"����������������"                                                 // B0
    U"����������������"                                                 // C0
    U"����������������"                                                 // D0
    U"����������������"                                                 // E0
    U"����������������";                                                // F0

constexpr char32_t webdings[] =
    U" 🕷🕸🕲🕶🏆🎖🖇🗨🗩🗰🗱🌶🎗🙾🙼"     // 20
    U"🗕🗖🗗⏴⏵⏶⏷⏪⏩⏮⏭⏸⏹⏺🗚🗳"             // 30
    U"🛠🏗🏘🏙🏚🏜🏭🏛🏠🏖🏝🛣🔍🏔👁👂"  // 40
    U"🏞🏕🛤🏟🛳🕬🕫🕨🔈🎔🎕🗬🙽🗭🗪🗫"  // 50
    U"⮔✔🚲⬜🛡📦🛱⬛🚑🛈🛩🛰🟈🕴⚫🛥"       // 60
    U"🚔🗘🗙❓🛲🚇🚍⛳⦸⊖🚭🗮|🗯🗲�"          // 70
    U"🚹🚺🛉🛊🚼👽🏋⛷🏂🏌🏊🏄🏍🏎🚘🗠"   // 80
    U"🛢💰🏷💳👪🗡🗢🗣✯🖄🖅🖃🖆🖹🖺🖻"   // 90
    U"🕵🕰🖽🖾📋🗒🗓📖📚🗞🗟🗃🗂🖼🎭🎜"  // A0
    U"🎘🎙🎧💿🎞📷🎟🎬📽📹📾📻🎚🎛📺💻"  // B0
    U"🖥🖦🖧🕹🎮🕻🕼📟🖁🖀🖨🖩🖿🖪🗜🔒"  // C0
    U"🔓🗝📥📤🕳🌣🌤🌥🌦☁🌨🌧🌩🌪🌬🌫"   // D0
    U"🌜🌡🛋🛏🍽🍸🛎🛍Ⓟ♿🛆🖈🎓🗤🗥🗦"    // E0
    U"🗧🛪🐿🐦🐟🐕🐈🙬🙮🙭🙯🗺🌍🌏🌎🕊"; // F0
constexpr char32_t none = 0xFFFD;
static_assert(std::size(symbolfont) == 225 && std::size(wingdings) == 225 &&
              std::size(wingdings2) == 225 && std::size(wingdings3) == 225 &&
              std::size(webdings) == 225);

const char32_t *tableof(const QString &face) {
  const QString f = face.trimmed().toLower();
  if (f == u"symbol")
    return symbolfont;
  if (f == u"wingdings")
    return wingdings;
  if (f == u"wingdings 2")
    return wingdings2;
  if (f == u"wingdings 3")
    return wingdings3;
  if (f == u"webdings")
    return webdings;
  return nullptr;
}

// A machine that has the font itself draws its codes with it, as Windows
// does; the families are asked once a thread.
bool installed(const QString &face) {
  thread_local std::map<QString, bool> known;
  const auto found = known.find(face);
  if (found != known.end())
    return found->second;
  const bool has = QFontDatabase::hasFamily(face);
  known.emplace(face, has);
  return has;
}

// The order of the first 258 glyphs of the Macintosh standard set, which
// the TrueType core fonts of Windows keep: from glyph 3 (space) on.
constexpr char16_t standardorder[] =
    u" !\"#$%&'()*+,-./"
    u"0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    u"ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü†°¢£§•¶ß®©™´¨≠ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø¿¡¬√ƒ≈∆«»… "
    u"ÀÃÕŒœ–—“”‘’÷◊ÿŸ⁄¤‹›ﬁﬂ‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ\uF8FFÒÚÛÙıˆ˜¯˘˙˚¸˝˛ˇŁłŠšŽž¦ÐðÝýÞþ−×¹²³½¼¾₣Ğğİ"
    u"ŞşĆćČčđ";
static_assert(std::size(standardorder) == 258 - 3 + 1);

// The faces whose glyphs follow that order.
bool standardglyphface(const QString &face) {
  static const char16_t *const faces[] = {u"arial",
                                          u"arial narrow",
                                          u"arial black",
                                          u"times new roman",
                                          u"courier new",
                                          u"verdana",
                                          u"tahoma",
                                          u"georgia",
                                          u"trebuchet ms",
                                          u"comic sans ms",
                                          u"microsoft sans serif",
                                          u"impact"};
  const QString f = face.trimmed().toLower();
  for (const char16_t *known : faces)
    if (f == QStringView(known))
      return true;
  return false;
}

} // namespace

QString glyphtext(const QString &face, const std::vector<std::uint32_t> &glyphs) {
  if (!standardglyphface(face) || installed(face))
    return {};
  QString out;
  out.reserve(static_cast<qsizetype>(glyphs.size()));
  for (std::uint32_t g : glyphs) {
    if (g < 3 || g >= 258)
      return {};
    out.append(QChar(standardorder[g - 3]));
  }
  return out;
}

namespace {} // namespace

bool issymbolface(const QString &face) {
  return tableof(face) != nullptr || face.trimmed().compare(u"marlett", Qt::CaseInsensitive) == 0;
}

QString symboltext(const QString &face, const QString &codes) {
  const char32_t *table = tableof(face);
  if (!issymbolface(face) || installed(face))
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
    const char32_t u = table ? table[code - 0x20] : none;
    if (u == none)
      out.append(QChar(static_cast<char16_t>(0xF000 + code)));
    else
      out.append(QString::fromUcs4(&u, 1));
  }
  return out;
}

std::optional<CoreFontMetrics> corefontmetrics(const QString &face) {
  // From the fonts' own tables, in ems: Windows' ascent and descent, and
  // the average width a font's given width is measured against.
  struct Known {
    const char16_t *face;
    CoreFontMetrics metrics;
  };
  static const Known known[] = {
      {u"arial", {1854 / 2048.0, 434 / 2048.0, 904 / 2048.0}},
      {u"times new roman", {1825 / 2048.0, 443 / 2048.0, 821 / 2048.0}},
      {u"courier new", {1705 / 2048.0, 615 / 2048.0, 1229 / 2048.0}},
  };
  const QString f = face.trimmed().toLower();
  for (const Known &k : known)
    if (f == QStringView(k.face))
      return installed(face) ? std::nullopt : std::optional(k.metrics);
  return std::nullopt;
}

QStringList symbolfamilies(const QString &face) {
  if (!tableof(face) || installed(face))
    return {};
  // Symbol's letters and signs are in every text font; a Symbol-compatible
  // face the system names for it comes first.
  if (face.trimmed().compare(u"symbol", Qt::CaseInsensitive) == 0)
    return {face, QStringLiteral("OpenSymbol"), QStringLiteral("DejaVu Sans")};
  return {QStringLiteral("DejaVu Sans"), QStringLiteral("OpenSymbol"), QStringLiteral("Symbola")};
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
