#include "app/exportcommand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cstring>

#include "core/ownfiles.h"
#include "core/settings.h"
#include "core/sld0.h"
#include "core/sldread.h"
#include "platform/export/videoexport.h"
#include "platform/system/appsetup.h"
#include "platform/system/workingfolder.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/formstyle.h"

namespace {
const char *const usage = "使い方: quillane --export SHOW.sld OUT.mp4|OUT.webm "
                          "[--size 1280x720|1920x1080|3840x2160] [--range FIRST-LAST] [--seed N]";

QTextStream &err() {
  static QTextStream stream(stderr);
  return stream;
}

int usageerror(const QString &why) {
  err() << "quillane: " << why << "\n" << QString::fromUtf8(usage) << Qt::endl;
  return 2;
}

// A path given on the command line: relative to the folder the command was
// typed in (the launcher tells it, as it starts the program in its working
// folder).
std::string commandpath(const QString &path) {
  QString base = qEnvironmentVariable("QUILLANE_CALLERDIR");
  if (base.isEmpty())
    base = QDir::currentPath();
  return tonative(QDir::cleanPath(QDir(base).absoluteFilePath(path)));
}
} // namespace

bool isexportcommand(int argc, char *argv[]) {
  return argc > 1 && std::strcmp(argv[1], "--export") == 0;
}

int runexportcommand(int argc, char *argv[]) {
  // No window is opened: no display is needed either.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  mapjapanesefonts();

  const QStringList args = QGuiApplication::arguments();
  QStringList positional;
  VideoExportSettings settings;
  std::optional<std::pair<int, int>> range;
  for (qsizetype i = 2; i < args.size(); ++i) {
    const QString &a = args[i];
    const auto value = [&]() -> std::optional<QString> {
      if (i + 1 < args.size())
        return args[++i];
      return std::nullopt;
    };
    if (a == QLatin1String("--size")) {
      const auto v = value();
      const auto size = v ? parsevideosize(*v) : std::nullopt;
      if (!size)
        return usageerror(QStringLiteral("大きさは 1280x720、1920x1080、3840x2160 のどれかです"));
      settings.size = *size;
    } else if (a == QLatin1String("--range")) {
      const auto v = value();
      const auto match =
          QRegularExpression(QStringLiteral("^(\\d{1,3})-(\\d{1,3})$")).match(v.value_or(""));
      if (!match.hasMatch())
        return usageerror(QStringLiteral("範囲は 開始-終了 のコマ番号で書きます（例 1-20）"));
      range = {match.captured(1).toInt(), match.captured(2).toInt()};
    } else if (a == QLatin1String("--seed")) {
      bool ok = false;
      const auto v = value();
      const uint seed = v ? v->toUInt(&ok) : 0;
      if (!ok)
        return usageerror(QStringLiteral("--seed には 0 以上の整数を書きます"));
      settings.seed = seed;
    } else if (a.startsWith(QLatin1String("--"))) {
      return usageerror(QStringLiteral("不明な引数です: %1").arg(a));
    } else {
      positional << a;
    }
  }
  if (positional.size() != 2)
    return usageerror(QStringLiteral("スライドファイルと書き出すファイルを指定してください"));

  // The working folder as the editor sets it up: the pictures the show
  // falls back on, and the background colour from the settings file.
  homedir = workingfolder();
  bgcolor = readsettings(homedir + settingsini, [](const std::string &bytes) {
              return nativename(bytes);
            }).color;

  const std::string show = commandpath(positional[0]);
  const SldLoad load = readsldfile(gfile, show);
  if (!load.opened) {
    err() << "quillane: "
          << QStringLiteral("スライドファイル %1 を開けません").arg(fromnative(show)) << Qt::endl;
    return 1;
  }
  if (!hasshowpicture(gfile)) {
    err() << "quillane: " << QStringLiteral("画像のあるコマがありません") << Qt::endl;
    return 1;
  }
  // The range as the range dialog bounds it.
  const int last = std::max(showlastframe(gfile), 1);
  settings.from = range ? std::clamp(range->first, 1, last) : 1;
  settings.to = range ? std::clamp(range->second, 1, last) : last;
  settings.output = commandpath(positional[1]);
  settings.background = bgcolour();
  settings.homedir = homedir;

  QElapsedTimer clock;
  clock.start();
  qint64 reported = -1;
  const VideoExportResult result =
      exportvideo(gfile, settings, [&](std::int64_t frame, std::int64_t frames) {
        const qint64 second = clock.elapsed() / 1000;
        if (second != reported || frame == frames) {
          reported = second;
          err() << QStringLiteral("\r書き出し中 %1/%2 コマ (%3%)")
                       .arg(frame)
                       .arg(frames)
                       .arg(frame * 100 / std::max<std::int64_t>(frames, 1))
                << Qt::flush;
        }
        return true;
      });
  err() << "\n";
  if (result.ok && result.onepass)
    err() << QStringLiteral("注意: このショーは繰り返しますが、動画には 1 回分を書き出しました")
          << "\n";
  for (const QString &warning : result.warnings)
    err() << QStringLiteral("注意: ") << warning << "\n";
  if (!result.ok) {
    err() << "quillane: " << result.error << Qt::endl;
    return 1;
  }
  err() << QStringLiteral("書き出しました: %1 (%2 秒で %3 秒の動画)")
               .arg(fromnative(settings.output))
               .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
               .arg(double(result.frames) / videofps, 0, 'f', 1)
        << Qt::endl;
  return 0;
}
