#include "platform/text/sjiscodec.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "core/sjispath.h"

namespace {
// ICU's Windows variant of Shift-JIS: 0x8160 is ～ (U+FF5E), NEC and IBM
// extensions included.
const char *const codepage = "windows-31j";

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
    if (b < 0x80) {
      out += QChar(b);
    } else if (ishalfkana(b)) {
      out += QChar(0xFF61 + (b - 0xA1));
    } else if (issjislead(b) && i + 1 < bytes.size() &&
               istrail(static_cast<unsigned char>(bytes[i + 1]))) {
      const QString c = decoder(QByteArrayView(bytes.data() + i, 2));
      // ICU gives its substitute for codes with no character.
      out += (c.size() == 1 && c[0] != QChar(0x1A)) || c.size() == 2
                 ? c
                 : QString(QChar::ReplacementCharacter);
      ++i;
    } else {
      out += QChar::ReplacementCharacter;
    }
  }
  return out;
}

namespace {
// One encoder for a whole text: opening a converter per character would make
// a long caption take seconds.
class Encoder {
public:
  // The CP932 bytes of c (not a surrogate, 0x80 or above); empty when it has
  // none.
  QByteArray operator()(char16_t c) {
    // The encoder's error flag stays up once raised, so a character that
    // did not map is also told by ICU's substitute, FC FC (no character),
    // or by a byte below 0x80, which no character from 0x80 up maps to.
    const QByteArray b = encoder_(QStringView(&c, 1));
    const bool failed = (encoder_.hasError() && !errorseen_) || b.isEmpty() ||
                        b == QByteArrayView("\xFC\xFC") || static_cast<uchar>(b[0]) < 0x80;
    errorseen_ = encoder_.hasError();
    return failed ? QByteArray() : b;
  }

private:
  QStringEncoder encoder_{codepage};
  bool errorseen_ = false;
};

// A character CP932 cannot hold ends the encoding, or becomes "?" when
// replacing (a surrogate pair one "?").
std::optional<std::string> encode(const QString &text, bool jisforms, bool replacing) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  Encoder encoder;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = jisforms ? tocp932form(text[i].unicode()) : text[i].unicode();
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (!QChar::isSurrogate(c)) {
      if (const QByteArray b = encoder(c); !b.isEmpty()) {
        out.append(b.constData(), static_cast<std::size_t>(b.size()));
        continue;
      }
    }
    if (!replacing)
      return std::nullopt;
    out += '?';
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
  }
  return out;
}
} // namespace

QString cp932characters(const QString &text) {
  QString out;
  out.reserve(text.size());
  Encoder encoder;
  for (QChar qc : text) {
    const char16_t c = tocp932form(qc.unicode());
    if (c < 0x80 || (!QChar::isSurrogate(c) && !encoder(c).isEmpty()))
      out += qc;
  }
  return out;
}

std::optional<std::string> tocp932(const QString &text) {
  return encode(text, true, false);
}

std::optional<std::string> cp932path(const QString &path) {
  return encode(path, false, false);
}

std::string tocp932replacing(const QString &text) {
  return *encode(text, true, true);
}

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
