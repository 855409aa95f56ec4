/*
 * Converts between CP932 bytes, Qt strings and native file names. Decoding walks the bytes itself
 * and gives only double-byte codes to the converter, so a broken byte becomes a replacement
 * character and the rest is still read. Encoding goes one UTF-16 unit at a time and gives nothing
 * at all once a unit fails. File names pass through a Qt string in both directions, with QFile
 * doing the native side.
 */
#include "sjiscodec.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "sjispath.h"

namespace {
// ICU's Windows variant of Shift-JIS: 0x8160 is ～ (U+FF5E), NEC and IBM
// extensions included.
const char *const codepage = "windows-31j";

// The second byte of a double-byte code may lie in the ASCII range, such as 0x5C, so a byte can
// only be judged together with the one before it.
bool istrail(unsigned char b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}
bool ishalfkana(unsigned char b) {
  return b >= 0xA1 && b <= 0xDF;
}

char16_t tocp932form(char16_t c) {
  switch (c) {
  case u'\u301C':
    return u'\uFF5E'; // 〜 wave dash
  case u'\u2212':
    return u'\uFF0D'; // − minus
  case u'\u2016':
    return u'\u2225'; // ‖ double vertical line
  case u'\u00A2':
    return u'\uFFE0'; // ¢
  case u'\u00A3':
    return u'\uFFE1'; // £
  case u'\u00AC':
    return u'\uFFE2'; // ¬
  case u'\u2014':
    return u'\u2015'; // — em dash
  default:
    return c;
  }
}
} // namespace

QString fromcp932(const std::string &bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  QStringDecoder decoder(codepage);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Below 0x80 a byte stands for itself, so 0x5C stays a backslash.
    if (b < 0x80) {
      out += QChar(b);
    } else if (ishalfkana(b)) {
      // The half-width kana lie in the same order in both sets: 0xB1 is 0xFF61 + 0x10 = U+FF71.
      out += QChar(0xFF61 + (b - 0xA1));
    } else if (issjislead(b) && i + 1 < bytes.size() &&
               istrail(static_cast<unsigned char>(bytes[i + 1]))) {
      const QString c = decoder(QByteArrayView(bytes.data() + i, 2));
      // ICU gives its substitute for codes with no character.
      out += (c.size() == 1 && c[0] != QChar(0x1A)) || c.size() == 2
                 ? c
                 : QString(QChar::ReplacementCharacter);
      // The trail byte is used up here. When the pair is not valid, only the first byte is
      // replaced and the next is read afresh: a lead byte before 0x20 gives U+FFFD and a space.
      ++i;
    } else {
      out += QChar::ReplacementCharacter;
    }
  }
  return out;
}

namespace {
std::optional<std::string> encode(const QString &text, bool jisforms) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  QStringEncoder encoder(codepage);
  for (QChar qc : text) {
    // Typed text with U+2212 is encoded as U+FF0D, while a path hands U+2212 to the encoder
    // unchanged.
    const char16_t c = jisforms ? tocp932form(qc.unicode()) : qc.unicode();
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // CP932 has no characters outside the basic plane, and half a pair means nothing to the
    // encoder.
    if (QChar::isSurrogate(c))
      return std::nullopt;
    const QByteArray b = encoder(QStringView(&c, 1));
    if (encoder.hasError() || b.isEmpty())
      return std::nullopt;
    out.append(b.constData(), static_cast<std::size_t>(b.size()));
  }
  return out;
}
} // namespace

std::optional<std::string> tocp932(const QString &text) {
  return encode(text, true);
}

std::optional<std::string> cp932path(const QString &path) {
  return encode(path, false);
}

std::string tocp932replacing(const QString &text) {
  // Text that fits is encoded in one go; only after a failure is it taken piece by piece.
  if (auto whole = tocp932(text))
    return *whole;
  std::string out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
    const auto one = tocp932(text.mid(i, pair ? 2 : 1));
    out += one ? *one : std::string("?");
    i += pair ? 1 : 0;
  }
  return out;
}

// Counts without encoding, so it gives a length for any text: "a", a half-width kana and a kanji
// make 1 + 1 + 2 = 4.
int cp932length(const QString &text) {
  int n = 0;
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F))
      n += 1;
    else if (QChar::isLowSurrogate(c))
      continue; // the high half counted the pair
    else
      n += 2;
  }
  return n;
}

std::string nativename(const std::string &cp932path) {
  return QFile::encodeName(fromcp932(cp932path)).toStdString();
}

std::optional<std::string> cp932name(const std::string &nativepath) {
  return cp932path(fromnative(nativepath));
}

QString fromnative(const std::string &nativepath) {
  return QFile::decodeName(
      QByteArray(nativepath.data(), static_cast<qsizetype>(nativepath.size())));
}

std::string tonative(const QString &path) {
  return QFile::encodeName(path).toStdString();
}
