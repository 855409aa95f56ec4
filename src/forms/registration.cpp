/*
 * Turns chosen file names into CP932 table text and names those that cannot be converted in a
 * message.
 */
#include "registration.h"

#include <optional>

#include "dialogs.h"
#include "sjiscodec.h"

namespace {
void refuse(const QStringList &paths) {
  dialogs().error(QStringLiteral("次のファイルは名前にスライドファイルで使えない文字を含むため、"
                                 "登録しませんでした。\n") +
                  paths.join(QLatin1Char('\n')));
}
} // namespace

std::vector<std::string> registrablepaths(const QStringList &chosen) {
  std::vector<std::string> paths;
  QStringList refused;
  for (const QString &path : chosen) {
    // A refused path leaves no gap: the others keep their order, and one message after the loop
    // names all the refused.
    if (auto bytes = cp932path(path))
      paths.push_back(*bytes);
    else
      refused << path;
  }
  if (!refused.isEmpty())
    refuse(refused);
  return paths;
}

std::optional<std::string> registrablepath(const QString &chosen) {
  auto bytes = cp932path(chosen);
  if (!bytes)
    refuse({chosen});
  return bytes;
}

// The kinds stand twice, as the text shown and as the pattern after the bar; change both together.
QString otherpicturesfilter() {
  return QStringLiteral("その他の画像 (*.png;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
                        "*.png;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif");
}
