// A show of 999 frames of 24-MP camera photos (6000×4000, 4:2:2, an EXIF
// thumbnail), every frame its own file: how it opens against a show of one
// frame, how the slide list's last page fills against its first, and what
// finding its materials costs when the show was made on Windows (every path
// D:\OLD\PHOTOS\…, the files under photos/ beside the slide file, spelt in
// another letter case). Plain timings, interleaved, medians and their
// ratios from one run:
//   bigshow_bench [RUNS]
// Each run opens fresh files, so the editor's and the list's caches start
// cold; the picture files themselves stay in the system's cache.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/fixtures/camerafile.h"
#include "core/sld0.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "photo.h"
#include "platform/picture/cache/thumbnailcache.h"
#include "platform/system/appsetup.h"
#include "platform/system/materialfile.h"

namespace {
QTemporaryDir &folder() {
  static QTemporaryDir dir;
  return dir;
}

QString at(const QString &name) {
  return folder().filePath(name);
}

void writebytes(const QString &path, const std::string &bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void prepare() {
  const QImage image = photoimage(6000, 4000);
  for (int i = 0; i < 6; ++i) {
    camerafile::Parts parts;
    parts.photo = camerafile::encode(image.mirrored(i & 1, i & 2), 92, 2, 1);
    parts.exifthumbnail = camerafile::encode(
        image.scaled(160, 107, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 80);
    camerafile::write(at(QStringLiteral("photo%1.jpg").arg(i)).toStdString(),
                      camerafile::assemble(parts));
  }
  QImage small(32, 32, QImage::Format_RGB32);
  small.fill(Qt::gray);
  for (const char *own : {"mascot.bmp", "avi.bmp", "blank.bmp"})
    small.save(at(QString::fromLatin1(own)), "BMP");
}

// A record of the slide file.
std::string record(const std::string &image) {
  return image + "\r\n\r\n\r\n3\r\n";
}

// The slide files of one run: frames linking to the six photos under names
// of their own.
struct Shows {
  QString one, native, windows;
};

// Each run in a folder of its own: the native show's links in native/, the
// Windows show's 999 files in photos/, as copied from its CD.
Shows makeshows(int run) {
  const QString show = at(QStringLiteral("show%1").arg(run));
  QDir().mkpath(show + QStringLiteral("/native"));
  QDir().mkpath(show + QStringLiteral("/photos"));
  const auto link = [&](const QString &name, int n) {
    QFile::link(at(QStringLiteral("photo%1.jpg").arg(n % 6)), show + '/' + name);
    return (show + '/' + name).toStdString();
  };
  std::string one = "\r\n0\r\n\r\n3\r\n", native = one, windows = one;
  one += record(link(QStringLiteral("one.jpg"), 1));
  for (int n = 1; n <= maxframe; ++n) {
    native += record(link(QStringLiteral("native/f%1.jpg").arg(n), n));
    link(QStringLiteral("photos/f%1.jpg").arg(n), n);
    windows += record(QStringLiteral("D:\\OLD\\PHOTOS\\F%1.JPG").arg(n).toStdString());
  }
  const Shows shows{show + QStringLiteral("/one.sld"), show + QStringLiteral("/native.sld"),
                    show + QStringLiteral("/windows.sld")};
  writebytes(shows.one, one);
  writebytes(shows.native, native);
  writebytes(shows.windows, windows);
  return shows;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F> double ms(F &&f) {
  QElapsedTimer timer;
  timer.start();
  f();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The pictures the editor decodes ahead finish before the next timing.
void settle() {
  QThread::msleep(1500);
  QCoreApplication::processEvents();
}
} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  returnpicturememory(); // as the program does
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  prepare();
  QDir::setCurrent(folder().path());
  homedir = folder().path().toStdString() + '/';
  TForm1 editor;
  Form1 = &editor;
  TForm2 list;
  editor.show();

  std::vector<double> one, native, windows, first, last, winlast, resolveall;
  for (int run = 0; run < runs; ++run) {
    const Shows shows = makeshows(run);
    // The order turns from run to run, so none always goes first.
    const std::vector<std::pair<QString, std::vector<double> *>> loads[] = {
        {{shows.one, &one}, {shows.native, &native}, {shows.windows, &windows}},
        {{shows.native, &native}, {shows.windows, &windows}, {shows.one, &one}},
        {{shows.windows, &windows}, {shows.one, &one}, {shows.native, &native}}};
    for (const auto &[show, times] : loads[run % 3]) {
      times->push_back(ms([&] { editor.readsld(show.toStdString()); }));
      settle();
    }
    editor.readsld(shows.native.toStdString());
    settle();
    list.thumbnails().clear();
    first.push_back(ms([&] { list.loadpage(1); }));
    list.thumbnails().clear();
    last.push_back(ms([&] { list.loadpage(maxframe - 5); }));
    editor.readsld(shows.windows.toStdString());
    settle();
    list.thumbnails().clear();
    winlast.push_back(ms([&] { list.loadpage(maxframe - 5); }));
    // Every path of the Windows show looked for, as --check does.
    findmaterialsbeside(shows.windows.toStdString());
    resolveall.push_back(ms([&] {
      for (int n = 1; n <= maxframe; ++n)
        materialfile(gfile[static_cast<std::size_t>(n)].image);
    }));
  }
  const double o = median(one), n = median(native), w = median(windows), f = median(first),
               l = median(last), wl = median(winlast), r = median(resolveall);
  std::printf("medians of %d runs, ms\n", runs);
  std::printf("open to frame 1:  1 frame %.1f   999 frames %.1f   999 Windows paths %.1f\n", o, n,
              w);
  std::printf("list page cold:   1-6 %.1f   994-999 %.1f   994-999 Windows paths %.1f\n", f, l, wl);
  std::printf("all 999 Windows paths found: %.2f\n", r);
  std::printf("ratios: 999/1 frame open %.3f   last/first page %.3f   "
              "Windows/native open %.3f   Windows/native last page %.3f   "
              "all paths found / 999-frame open %.3f\n",
              n / o, l / f, w / n, wl / l, r / n);
  Form1 = nullptr;
  return 0;
}
