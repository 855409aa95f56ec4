/*
 * Prepares process-wide state: the allocator's threshold, fontconfig, Qt's font substitutions, the
 * translator, and the style and palette of hints. The font steps build on each other:
 * installedfamily reads the substitutions mapjapanesefonts has entered and remembers its answers,
 * so the mapping must come before the first lookup.
 */
#include "platform/system/appsetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <QTranslator>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <mutex>

// Setting the threshold, here 1 << 20 = 1048576 bytes, also stops glibc from adjusting it by
// itself.
void returnpicturememory() {
#ifdef __GLIBC__
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

namespace {
// Changes the one hint for the tooltip delay and leaves the rest to the style it wraps.
class HintStyle : public QProxyStyle {
public:
  explicit HintStyle(int delay) : delay_(delay) {}
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *data) const override {
    if (hint == SH_ToolTip_WakeUpDelay)
      return delay_;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

private:
  int delay_;
};
} // namespace

std::jthread readfontconfiguration() {
  // A jthread joins when destroyed, so a caller that drops the result waits for the reading right
  // there.
  return std::jthread([] { FcInit(); });
}

void mapjapanesefonts() {
  const QStringList proportional = {QStringLiteral("IPAPGothic"),
                                    QStringLiteral("Noto Sans CJK JP")};
  const QStringList fixed = {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")};
  // The full-width and the ASCII spelling are different names to Qt, so each needs its own entry.
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), proportional);
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), proportional);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), fixed);
  QFont::insertSubstitutions(QStringLiteral("MS Gothic"), fixed);
}

QString installedfamily(const QString &name) {
  // The video export draws its caption line on a worker thread.
  static std::mutex guard;
  const std::lock_guard lock(guard);
  // Kept until the program ends and guarded by the lock; a name without a match is remembered too,
  // which spares listing the families again.
  static QHash<QString, QString> found;
  if (const auto known = found.constFind(name); known != found.cend())
    return *known;
  // The families themselves, not their aliases: fontconfig may alias the
  // Windows name to the IPA font, and Qt would then take the long way.
  // Qt keeps substitutes in lower case: the family is given as installed.
  const QStringList installed = QFontDatabase::families();
  QString family = name;
  // The name itself goes first, so a real Windows font wins over its substitutes. With only
  // IPAGothic installed, "MS Gothic" gives "IPAGothic".
  for (const QString &candidate : QStringList{name} + QFont::substitutes(name)) {
    const auto at = std::find_if(installed.cbegin(), installed.cend(), [&](const QString &f) {
      return f.compare(candidate, Qt::CaseInsensitive) == 0;
    });
    if (at != installed.cend()) {
      family = *at;
      break;
    }
  }
  found.insert(name, family);
  return family;
}

void loadjapanesetranslations(QApplication &app) {
  // The application owns the translator. If the load fails it is not installed, and the buttons
  // keep their untranslated text.
  auto *translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
}

void sethints(QApplication &app, int delayms) {
  static bool installed = false;
  // The application takes ownership of the style. It is set on the first call only, so that call's
  // delay holds, while the colours are set each time.
  if (!installed)
    app.setStyle(new HintStyle(delayms));
  installed = true;
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
  hints.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(hints);
}
