#include "app/exportcommand.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/commandshow.h"
#include "core/ownfiles.h"
#include "core/settings.h"
#include "core/sld0.h"
#include "platform/export/videoexport.h"
#include "platform/system/appsetup.h"
#include "platform/system/workingfolder.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/formstyle.h"

namespace {
const char *const usage = "quillane --export SHOW.sld OUT.mp4|OUT.webm "
                          "[--size 1280x720|1920x1080|3840x2160] [--range FIRST-LAST] [--seed N] "
                          "[--transition tiles|crossfade|kenburns] [--fps 30|60]";

QTextStream &err() {
  static QTextStream stream(stderr);
  return stream;
}

int usageerror(const QString &why) {
  err() << "quillane: " << why << "\n"
        << QStringLiteral("使い方: ") << QString::fromUtf8(usage) << Qt::endl;
  return 2;
}

// What the command line asks for, before anything is opened.
struct ExportOptions {
  QStringList files; // the slide file and the video, as typed
  VideoExportSettings settings;
  std::optional<std::pair<int, int>> range; // as typed; bounded once the show is loaded
  std::optional<Transition> transition;     // the settings file's unless given
};

// An option followed by its value. apply takes the value (empty when the
// command line ends after the option) and returns why it is refused, or an
// empty text. A new option is one more row.
struct ValueOption {
  const char *name;
  QString (*apply)(const QString &value, ExportOptions &options);
};

const ValueOption valueoptions[] = {
    {"--size",
     [](const QString &value, ExportOptions &options) {
       const auto size = parsevideosize(value);
       if (!size)
         return QStringLiteral("大きさは 1280x720、1920x1080、3840x2160 のどれかです");
       options.settings.size = *size;
       return QString();
     }},
    {"--range",
     [](const QString &value, ExportOptions &options) {
       const auto match =
           QRegularExpression(QStringLiteral("^(\\d{1,3})-(\\d{1,3})$")).match(value);
       if (!match.hasMatch())
         return QStringLiteral("範囲は 開始-終了 のコマ番号で書きます（例 1-20）");
       options.range = {match.captured(1).toInt(), match.captured(2).toInt()};
       return QString();
     }},
    {"--seed",
     [](const QString &value, ExportOptions &options) {
       bool ok = false;
       const uint seed = value.toUInt(&ok);
       if (!ok)
         return QStringLiteral("--seed には 0 以上の整数を書きます");
       options.settings.seed = seed;
       return QString();
     }},
    {"--transition",
     [](const QString &value, ExportOptions &options) {
       const auto transition = parsetransition(value.toStdString());
       if (!transition)
         return QStringLiteral("切り替え効果は tiles、crossfade、kenburns のどれかです");
       options.transition = *transition;
       return QString();
     }},
    {"--fps",
     [](const QString &value, ExportOptions &options) {
       const auto rate = parsevideorate(value);
       if (!rate)
         return QStringLiteral("毎秒のコマ数は 30 か 60 です");
       options.settings.fps = *rate;
       return QString();
     }},
};

// The options after "--export"; on a refusal, why.
std::optional<ExportOptions> parseoptions(const QStringList &args, QString &why) {
  ExportOptions options;
  for (qsizetype i = 2; i < args.size(); ++i) {
    const QString &a = args[i];
    const auto option =
        std::find_if(std::begin(valueoptions), std::end(valueoptions),
                     [&](const ValueOption &o) { return a == QLatin1String(o.name); });
    if (option != std::end(valueoptions)) {
      const QString value = i + 1 < args.size() ? args[++i] : QString();
      why = option->apply(value, options);
      if (!why.isEmpty())
        return std::nullopt;
    } else if (a.startsWith(QLatin1String("--"))) {
      why = QStringLiteral("不明な引数です: %1").arg(a);
      return std::nullopt;
    } else {
      options.files << a;
    }
  }
  if (options.files.size() != 2) {
    why = QStringLiteral("スライドファイルと書き出すファイルを指定してください");
    return std::nullopt;
  }
  return options;
}

// The working folder as the editor sets it up: the pictures the show
// falls back on, and the background colour and effect from the settings
// file.
void setupworkingfolder() {
  homedir = workingfolder();
  const Settings settings = readsettings(
      homedir + settingsini, [](const std::string &bytes) { return nativename(bytes); });
  bgcolor = settings.color;
  showtransition = settings.transition;
}

// Reads the slide file into gfile as the editor's open does; false, with the
// reason told, when there is nothing to export.
bool loadshow(const std::string &show) {
  if (!loadcommandshow(show).opened) {
    err() << "quillane: "
          << QStringLiteral("スライドファイル %1 を開けません").arg(fromnative(show)) << Qt::endl;
    return false;
  }
  if (!hasshowpicture(gfile)) {
    err() << "quillane: " << QStringLiteral("画像のあるコマがありません") << Qt::endl;
    return false;
  }
  return true;
}

// The export's settings for the loaded show.
VideoExportSettings exportsettings(const ExportOptions &options, const std::string &output) {
  VideoExportSettings settings = options.settings;
  // The range as the range dialog bounds it.
  const int last = std::max(showlastframe(gfile), 1);
  settings.from = options.range ? std::clamp(options.range->first, 1, last) : 1;
  settings.to = options.range ? std::clamp(options.range->second, 1, last) : last;
  settings.output = output;
  settings.background = bgcolour();
  settings.transition = options.transition.value_or(showtransition);
  settings.homedir = homedir;
  return settings;
}

// Exports the loaded show, telling the progress once a second.
VideoExportResult runexport(const VideoExportSettings &settings, const QElapsedTimer &clock) {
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
  return result;
}

// What the video leaves out, then the outcome; returns the exit code.
int report(const VideoExportResult &result, const VideoExportSettings &settings,
           const QElapsedTimer &clock) {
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
               .arg(double(result.frames) / settings.fps, 0, 'f', 1)
        << Qt::endl;
  return 0;
}
} // namespace

const char *exportusage() {
  return usage;
}

bool isexportcommand(int argc, char *argv[]) {
  return argc > 1 && std::strcmp(argv[1], "--export") == 0;
}

int runexportcommand(int argc, char *argv[]) {
  // No window is opened: no display is needed either.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  mapjapanesefonts();

  QString why;
  const auto options = parseoptions(QGuiApplication::arguments(), why);
  if (!options)
    return usageerror(why);
  // Both named from the folder the command was typed in, before the show's
  // folder becomes current.
  const std::string show = commandpath(options->files[0]);
  const std::string output = commandpath(options->files[1]);
  setupworkingfolder();
  if (!loadshow(show))
    return 1;
  const VideoExportSettings settings = exportsettings(*options, output);
  QElapsedTimer clock;
  clock.start();
  const VideoExportResult result = runexport(settings, clock);
  return report(result, settings, clock);
}
