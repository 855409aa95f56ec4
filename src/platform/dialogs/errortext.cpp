/*
 * Turns an error into message text by decoding its argument according to its kind and putting it
 * into the format.
 */
#include "platform/dialogs/errortext.h"

#include "platform/text/sjiscodec.h"

QString errortext(const AppError &error) {
  QString text = QString::fromUtf8(error.format());
  const auto at = text.indexOf(QLatin1String("%s"));
  if (at < 0)
    return text;
  QString arg;
  switch (error.argkind()) {
  case ArgText::cp932:
    arg = fromcp932(error.arg());
    break;
  case ArgText::utf8:
    arg = fromnative(error.arg());
    break;
  case ArgText::none:
    arg = QString::fromUtf8(error.arg());
    break;
  }
  // Replaces just the two characters at the first %s, so a %s inside the argument stays as text.
  return text.replace(at, 2, arg);
}
