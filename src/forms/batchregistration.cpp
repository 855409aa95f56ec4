/*
 * Turns files picked in a dialog into the CP932 text the slide table stores, and describes the
 * dialog that picks pictures. Both path functions go through tablepath, which gives nothing for a
 * name the slide file cannot hold; such names end up in a refuse message rather than in the table.
 * Only the list version also checks that the picture kind is readable.
 */
#include "forms/batchregistration.h"

#include <optional>

#include "platform/dialogs/dialogs.h"
#include "platform/picture/pictureload.h"
#include "platform/text/fieldvalidator.h"
#include "platform/text/sjiscodec.h"

namespace {
void refuse(const QString &why, const QStringList &paths) {
  QStringList shown;
  for (const QString &path : paths)
    shown << showcontrols(path);
  dialogs().error(why + shown.join(QLatin1Char('\n')));
}

void refuse(const QStringList &paths) {
  refuse(QStringLiteral("次のファイルは名前にスライドファイルで使えない文字を含むため、"
                        "登録しませんでした。\n"),
         paths);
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
  QStringList refused, unreadable;
  for (const QString &path : chosen) {
    // The kind is checked first, so a file failing on both counts is named only in the unreadable
    // list.
    if (!readablepicturename(tonative(path)))
      unreadable << path;
    else if (auto bytes = tablepath(path))
      paths.push_back(*bytes);
    else
      refused << path;
  }
  if (!unreadable.isEmpty())
    refuse(QStringLiteral("次のファイルはこのプログラムが読める画像の種類ではないため、"
                          "登録しませんでした。\n"),
           unreadable);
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
  const QString others =
      QStringLiteral("*.jpeg;*.png;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif");
  const QString every = QStringLiteral("*.bmp;*.ico;*.emf;*.wmf;*.jpg;") + others;
  // The arg call belongs to the last literal alone and fills in each list twice, as the text shown
  // and as the pattern. filterindex below goes by position, so an entry added before the last one
  // changes what it selects.
  d.filter =
      QStringLiteral("すべてのﾌｧｲﾙ (*.bmp;*.ico;*.emf;*.wmf;*.jpg)|*.bmp;*.ico;*.emf;*.wmf;*.jpg|"
                     "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|ｱｲｺﾝ (*.ico)|*.ico|ｴﾝﾊﾝｽ ﾒﾀﾌｧｲﾙ (*.emf)|*.emf|"
                     "ﾒﾀﾌｧｲﾙ (*.wmf)|*.wmf|jpeg(*.jpg)|*.jpg|") +
      QStringLiteral("その他の画像 (%1)|%1|読める画像すべて (%2)|%2").arg(others, every);
  // It opens on every kind the program reads: the designed first entry hides
  // today's photos (PNG, HEIC, WebP...).
  d.filterindex = 7;
  return d;
}
