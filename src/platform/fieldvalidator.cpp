#include "cp932validator.h"

#include <QLineEdit>

#include "sjiscodec.h"

namespace {
int unencodable(const QString &text) {
  int n = 0;
  for (QChar c : text)
    if (!tocp932(QString(c)))
      ++n;
  return n;
}
} // namespace

Cp932Validator::Cp932Validator(int maxbytes, QLineEdit *edit)
    : QValidator(edit), maxbytes_(maxbytes), before_(edit->text()) {
  // The edit has already taken the new text when it asks; remember the text
  // of every accepted change instead.
  connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { before_ = text; });
}

QValidator::State Cp932Validator::validate(QString &input, int &) const {
  const QString &before = before_;
  const int length = cp932length(input);
  if (length > maxbytes_ && length > cp932length(before))
    return Invalid;
  if (!tocp932(input) && unencodable(input) > unencodable(before))
    return Invalid;
  return Acceptable;
}
