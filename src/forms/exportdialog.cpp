/*
 * Asks for a file, a size and a frame rate, then lets a worker thread write the video while a
 * nested event loop keeps the window alive. The two sides meet in Shared: the worker stores its
 * progress there, and a timer reads it every 100 ms and passes back a cancel request. Only the
 * worker's finished flag ends the loop, after a cancel too, so the join comes when the worker has
 * nothing left to write and the result can then be read.
 */
#include "forms/exportdialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "core/show/transition.h"
#include "core/sld0.h"
#include "platform/dialogs/dialogs.h"
#include "platform/export/videoexport.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/formstyle.h"

namespace {
// Asks for the video's size and frame rate, offering the last one chosen in
// this run (1920×1080 at 30 frames a second at first).
std::optional<std::pair<QSize, int>> choosesize() {
  // An index into names, which runs through the sizes for the first rate, then for the next; a
  // cancelled choice leaves it alone.
  static int last = 1;
  QStringList names;
  std::vector<std::pair<QSize, int>> choices;
  for (const int rate : videorates())
    for (const QSize &size : videosizes()) {
      QString name = QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
      if (rate != videofps)
        name += QStringLiteral("（毎秒 %1 コマ）").arg(rate);
      names << name;
      choices.emplace_back(size, rate);
    }
  const auto chosen = dialogs().chooseitem(QStringLiteral("動画に書き出し"),
                                           QStringLiteral("動画の大きさ:"), names, last);
  if (!chosen || *chosen < 0 || *chosen >= int(choices.size()))
    return std::nullopt;
  last = *chosen;
  return choices[std::size_t(*chosen)];
}

// An endless show is written once.
const QString onepassnote = QStringLiteral("繰り返すショーは 1 回分を書き出します");

QString minutes(qint64 ms) {
  // Part seconds are dropped and hours are not split off: 65,900 ms gives 1:05 and 3,600,000 ms
  // gives 60:00.
  const qint64 s = ms / 1000;
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// What the worker tells the window; read by a timer on the window's thread.
struct Shared {
  std::atomic<std::int64_t> frame{0}, frames{0};
  std::atomic<bool> cancel{false}, finished{false};
  // Not atomic: the worker fills it before it sets finished, and the window reads it after the
  // join.
  VideoExportResult result;
};
} // namespace

void exportshowvideo(QWidget *parent, int from, int to) {
  FileDialog file;
  file.kind = FileDialog::save;
  file.title = QStringLiteral("動画に書き出し");
  file.filter = QStringLiteral("MP4 動画 (H.264, AAC)|*.mp4|WebM 動画 (VP9, Opus)|*.webm");
  file.defaultext = QStringLiteral("mp4");
  file.overwriteprompt = true;
  file.changesfolder = false;
  const auto chosen = dialogs().choosefiles(file);
  if (!chosen || chosen->isEmpty())
    return;
  const auto size = choosesize();
  if (!size)
    return;

  VideoExportSettings settings;
  settings.output = tonative(QFileInfo(chosen->first()).absoluteFilePath());
  settings.size = size->first;
  settings.fps = size->second;
  settings.transition = showtransition;
  settings.from = from;
  settings.to = to;
  settings.background = bgcolour();
  settings.homedir = homedir;

  // The worker draws from its own copy: the editor may change the table
  // meanwhile.
  auto shared = std::make_shared<Shared>();
  auto table = std::make_shared<SlideTable>(gfile);
  // Taken along with the copy of the table, so the note in the label fits the show being written
  // even if gfile changes.
  const bool endless = showrepeats(gfile);
  std::thread worker([shared, table, settings] {
    shared->result = exportvideo(*table, settings, [&](std::int64_t frame, std::int64_t frames) {
      shared->frame = frame;
      shared->frames = frames;
      return !shared->cancel.load();
    });
    shared->finished = true;
  });

  QProgressDialog progress(QStringLiteral("書き出しの準備をしています…"), QStringLiteral("中止"), 0,
                           1000, parent);
  progress.setWindowTitle(QStringLiteral("動画に書き出し"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  // At 1000 the dialog would otherwise reset and hide itself while the worker may still be
  // finishing the file.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  QElapsedTimer elapsed;
  elapsed.start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (shared->finished) {
      loop.quit();
      return;
    }
    if (progress.wasCanceled() && !shared->cancel) {
      // Makes the worker's next progress call return false, and keeps this branch from running
      // again on later ticks.
      shared->cancel = true;
      progress.show(); // until the worker has removed the partial file
      progress.setLabelText(QStringLiteral("中止しています…"));
    }
    const std::int64_t frame = shared->frame, frames = shared->frames;
    // Until the total is known the preparing text stays and nothing is divided by zero; after a
    // cancel the cancelling text stays.
    if (frames <= 0 || shared->cancel)
      return;
    const qint64 ms = elapsed.elapsed();
    // With 30 of 120 frames done after 10,000 ms this gives 10,000 * 90 / 30 = 30,000 ms, shown as
    // 0:30, and the bar stands at 250 of 1000.
    const qint64 left = frame > 0 ? ms * (frames - frame) / frame : 0;
    progress.setValue(int(frame * 1000 / frames));
    QString label = QStringLiteral("コマ %1 / %2\n経過 %3　残り約 %4")
                        .arg(frame)
                        .arg(frames)
                        .arg(minutes(ms), minutes(left));
    if (endless)
      label += QLatin1Char('\n') + onepassnote;
    progress.setLabelText(label);
  });
  poll.start(100);
  loop.exec();
  worker.join();
  progress.close();

  const VideoExportResult &result = shared->result;
  if (result.cancelled)
    return;
  QString text = result.ok ? QStringLiteral("%1 に書き出しました").arg(chosen->first())
                           : QStringLiteral("書き出せませんでした: %1").arg(result.error);
  if (result.ok && result.onepass)
    text += QStringLiteral("\n（このショーは繰り返しますが、動画には 1 回分を書き出しました）");
  // Warnings are added to a failure message as well as to a success.
  if (!result.warnings.isEmpty())
    text += QStringLiteral("\n\n") + result.warnings.join(QLatin1Char('\n'));
  if (result.ok)
    dialogs().inform(text);
  else
    dialogs().error(text);
}
