#include "forms/batchregistration.h"

#include <optional>

#include "platform/dialogs/dialogs.h"
#include "platform/text/fieldvalidator.h"
#include "platform/text/sjiscodec.h"

namespace {
void refuse(const QStringList &paths) {
  QStringList shown;
  for (const QString &path : paths)
    shown << showcontrols(path);
  dialogs().error(QStringLiteral("次のファイルは名前にスライドファイルで使えない文字を含むため、"
                                 "登録しませんでした。\n") +
                  shown.join(QLatin1Char('\n')));
}

// A line end (or Ctrl-Z) in a Linux file name would end the slide file's
// line, or the file, there.
std::optional<std::string> tablepath(const QString &path) {
  if (hascontrol(path))
    return std::nullopt;
  return cp932path(path);
}
} // namespace

std::vector<std::string> registrablepaths(const QStringList &chosen) {
  std::vector<std::string> paths;
  QStringList refused;
  for (const QString &path : chosen) {
    if (auto bytes = tablepath(path))
      paths.push_back(*bytes);
    else
      refused << path;
  }
  if (!refused.isEmpty())
    refuse(refused);
  return paths;
}

std::optional<std::string> registrablepath(const QString &chosen) {
  auto bytes = tablepath(chosen);
  if (!bytes)
    refuse({chosen});
  return bytes;
}

FileDialog batchpicturedialog() {
  FileDialog d;
  d.kind = FileDialog::openpictures;
  d.title = QStringLiteral("一括登録");
  d.lastname = QStringLiteral("*.jpg;*.bmp;*.emf;*.wmf;*.ico");
  d.filter =
      QStringLiteral("すべてのﾌｧｲﾙ (*.bmp;*.ico;*.emf;*.wmf;*.jpg)|*.bmp;*.ico;*.emf;*.wmf;*.jpg|"
                     "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|ｱｲｺﾝ (*.ico)|*.ico|ｴﾝﾊﾝｽ ﾒﾀﾌｧｲﾙ (*.emf)|*.emf|"
                     "ﾒﾀﾌｧｲﾙ (*.wmf)|*.wmf|jpeg(*.jpg)|*.jpg|"
                     "その他の画像 (*.png;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
                     "*.png;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif");
  return d;
}
