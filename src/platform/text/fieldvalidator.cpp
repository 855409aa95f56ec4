#include "platform/text/fieldvalidator.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/text/sjiscodec.h"

namespace {
bool islineend(QChar c) {
  return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Bytes c takes in CP932; the low half of a surrogate pair was counted with
// the high one.
int bytesof(QChar c) {
  return cp932length(QString(c));
}
} // namespace

bool iscontrol(QChar c) {
  return c.category() == QChar::Other_Control;
}

bool hascontrol(const QString &text) {
  return std::any_of(text.begin(), text.end(), iscontrol);
}

QString showcontrols(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    if (c.unicode() < 0x20)
      c = QChar(0x2400 + c.unicode()); // ␀ .. ␟
    else if (c.unicode() == 0x7F)
      c = QChar(0x2421); // ␡
    else if (iscontrol(c))
      c = QChar::ReplacementCharacter;
  }
  return out;
}

FieldValidator::FieldValidator(QLineEdit *edit, int maxbytes, bool cp932only)
    : QValidator(edit), edit_(edit), maxbytes_(maxbytes), cp932only_(cp932only),
      before_(edit->text()) {
  // The edit has already taken the new text when it asks; remember the text
  // of every accepted change instead.
  connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { before_ = text; });
}

QValidator::State FieldValidator::validate(QString &input, int &pos) const {
  // Text set by the program arrives with the edit unmodified: it is shown
  // as it is.
  if (!edit_->isModified())
    return Acceptable;

  // The change is one stretch of text replaced by another, the new stretch
  // ending at the cursor: the rest is what was there before.
  const QString &before = before_;
  const qsizetype size = input.size();
  qsizetype suffix = 0;
  const qsizetype maxsuffix =
      std::min<qsizetype>(size - std::clamp<qsizetype>(pos, 0, size), before.size());
  while (suffix < maxsuffix && input[size - 1 - suffix] == before[before.size() - 1 - suffix])
    ++suffix;
  qsizetype prefix = 0;
  const qsizetype maxprefix = std::min(size, before.size()) - suffix;
  while (prefix < maxprefix && input[prefix] == before[prefix])
    ++prefix;
  const QString added = input.mid(prefix, size - suffix - prefix);
  if (added.isEmpty())
    return Acceptable;

  QString kept;
  for (QChar c : added) {
    if (islineend(c))
      break; // a single line: what follows the line end is not taken
    if (!iscontrol(c))
      kept += c;
  }
  if (cp932only_)
    kept = cp932characters(kept);
  if (maxbytes_ > 0) {
    int room = maxbytes_ - cp932length(input.left(prefix)) - cp932length(input.right(suffix));
    qsizetype fits = 0;
    while (fits < kept.size() && room - bytesof(kept[fits]) >= 0) {
      room -= bytesof(kept[fits]);
      ++fits;
    }
    // A surrogate pair stays whole or goes.
    if (fits > 0 && fits < kept.size() && kept[fits - 1].isHighSurrogate())
      --fits;
    kept.truncate(fits);
  }
  if (kept == added)
    return Acceptable;
  input = input.left(prefix) + kept + input.right(suffix);
  pos = static_cast<int>(prefix + kept.size());
  return Acceptable;
}
