// Renders every file of the metafile corpus and compares it with
// LibreOffice's rendering: both trimmed of their white margin, scaled to a
// common size and compared by the RMSE of their grey levels (0 same, 1 all
// opposite). Each file is compared twice: drawn at 1280 pixels and scaled
// down, and drawn at the size LibreOffice drew it at, its natural size
// (small clip art and one-pixel lines differ most between the two). Prints a table, the
// counts under 0.10 and 0.20 and the render times, and saves side-by-side
// sheets of the worst files (ours at 1280, the reference, their difference).
//
//   metafile_compare [corpus folder] [sheet folder]
//   metafile_compare file.emf out.png [long side]     renders one file
//
// The corpus defaults to $QUILLANE_METAFILES or ../shared/metafiles beside
// the source tree; without it the tool says so and succeeds.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/apperror.h"
#include "platform/picture/metafile/metafile.h"

namespace {

constexpr int longside = 1280; // the render size the timings are for
constexpr int common = 256;    // the side both pictures are compared at

QImage onwhite(const QImage &image) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, image);
  return out;
}

// The picture without its white margin; null when all of it is white.
QImage trimmed(const QImage &image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int left = rgb.width(), right = -1, top = rgb.height(), bottom = -1;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (qGray(line[x]) < 245) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  if (right < 0)
    return {};
  return rgb.copy(left, top, right - left + 1, bottom - top + 1);
}

// Compared at the reference's own resolution when that is below the common
// size: LibreOffice draws small clip art at its natural size, and scaling
// its blocky pixels up would count them as differences.
double rmse(const QImage &a, const QImage &reference) {
  const int w = std::min(common, reference.width()), h = std::min(common, reference.height());
  const QImage sa = a.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage sb = reference.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = (qGray(sa.pixel(x, y)) - qGray(sb.pixel(x, y))) / 255.0;
      sum += d * d;
    }
  return std::sqrt(sum / (w * h));
}

// LibreOffice drew each reference on an A4 page at 96 dpi: at its natural
// size, or fitted to the page inside its 40-pixel margins when larger.
QSize aslibreoffice(QSize natural) {
  const QSize page(794 - 80, 1123 - 80);
  return natural.width() <= page.width() && natural.height() <= page.height()
             ? natural
             : natural.scaled(page, Qt::KeepAspectRatio);
}

QSize fitted(QSize natural) {
  const double f = static_cast<double>(longside) / std::max(natural.width(), natural.height());
  return QSize(std::max(1, static_cast<int>(std::lround(natural.width() * f))),
               std::max(1, static_cast<int>(std::lround(natural.height() * f))));
}

struct Result {
  std::string name;
  QSize natural;
  double ms = 0;
  double error = -1; // no reference
  double naturalerror = -1;
  std::string fault;
  QImage ours, atnatural, reference;
};

Result renderone(const std::filesystem::path &file) {
  Result r;
  r.name = file.filename().string();
  try {
    QElapsedTimer timer;
    timer.start();
    const Metafile m = Metafile::open(file.string());
    r.natural = m.naturalsize();
    r.ours = m.render(fitted(r.natural));
    r.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    r.atnatural = m.render(aslibreoffice(r.natural));
  } catch (const AppError &e) {
    r.fault = e.format();
  }
  return r;
}

// Ours and the reference, both trimmed as compared, and their difference at
// the compared size: red where ours is lighter, blue where it is darker.
void sheet(const Result &r, const QString &folder) {
  constexpr int height = 400;
  const QImage ours = r.ours.isNull() ? QImage() : trimmed(onwhite(r.ours));
  const QImage a = ours.isNull() ? QImage() : ours.scaledToHeight(height, Qt::SmoothTransformation);
  const QImage b = r.reference.scaledToHeight(height, Qt::SmoothTransformation);
  QImage d;
  if (!ours.isNull()) {
    const int w = std::min(common, r.reference.width()), h = std::min(common, r.reference.height());
    const QImage sa = ours.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage sb = r.reference.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    d = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int e = qGray(sa.pixel(x, y)) - qGray(sb.pixel(x, y));
        const int v = 255 - std::min(255, 2 * std::abs(e));
        d.setPixel(x, y, e > 0 ? qRgb(255, v, v) : qRgb(v, v, 255));
      }
    d = d.scaled(b.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  QImage out(a.width() + b.width() + d.width() + 20, height, QImage::Format_RGB32);
  out.fill(Qt::gray);
  QPainter p(&out);
  p.drawImage(0, 0, a);
  p.drawImage(a.width() + 10, 0, b);
  p.drawImage(a.width() + b.width() + 20, 0, d);
  p.end();
  out.save(folder + "/" + QString::fromStdString(r.name) + ".png");
}

std::vector<std::filesystem::path> files(const std::filesystem::path &folder, const char *ext) {
  std::vector<std::filesystem::path> out;
  if (std::filesystem::is_directory(folder))
    for (const auto &e : std::filesystem::directory_iterator(folder))
      if (e.path().extension() == ext)
        out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc > 2 && std::filesystem::is_regular_file(argv[1])) {
    const Metafile m = Metafile::open(argv[1]);
    const int side = argc > 3 ? std::atoi(argv[3]) : 0;
    const QSize size =
        side > 0 ? m.naturalsize().scaled(side, side, Qt::KeepAspectRatio) : m.naturalsize();
    return onwhite(m.render(size)).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
  }
  std::filesystem::path corpus = argc > 1 ? argv[1] : qgetenv("QUILLANE_METAFILES").toStdString();
  if (corpus.empty())
    corpus = std::filesystem::path(QUILLANE_SOURCE_DIR) / "../shared/metafiles";
  const QString sheets =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("metafile-sheets");
  if (!std::filesystem::is_directory(corpus / "emf")) {
    std::printf("no metafile corpus at %s: nothing compared\n", corpus.string().c_str());
    return 0;
  }
  QDir().mkpath(sheets);

  std::vector<Result> results;
  std::vector<double> times;
  for (const auto &file : files(corpus / "emf", ".emf")) {
    Result r = renderone(file);
    const auto ref = corpus / "reference-lo" / (file.stem().string() + ".png");
    if (std::filesystem::exists(ref)) {
      r.reference = trimmed(QImage(QString::fromStdString(ref.string())));
      const QImage ours = r.ours.isNull() ? QImage() : trimmed(onwhite(r.ours));
      const QImage natural = r.atnatural.isNull() ? QImage() : trimmed(onwhite(r.atnatural));
      if (!r.reference.isNull()) {
        r.error = ours.isNull() ? 1.0 : rmse(ours, r.reference);
        r.naturalerror = natural.isNull() ? 1.0 : rmse(natural, r.reference);
      }
    }
    if (r.fault.empty())
      times.push_back(r.ms);
    results.push_back(std::move(r));
  }
  std::sort(results.begin(), results.end(),
            [](const Result &a, const Result &b) { return a.error > b.error; });
  int compared = 0, under10 = 0, under20 = 0, naturalunder10 = 0, saved = 0;
  std::printf("%-32s %11s %8s %7s %8s\n", "file", "natural", "ms", "rmse", "natural");
  const auto figure = [](double e) {
    return e < 0 ? QByteArray("-") : QString::number(e, 'f', 3).toUtf8();
  };
  for (const Result &r : results) {
    if (r.error >= 0) {
      ++compared;
      under10 += r.error < 0.10;
      under20 += r.error < 0.20;
      naturalunder10 += r.naturalerror < 0.10;
      if (r.error >= 0.10 && saved < 100) {
        sheet(r, sheets);
        ++saved;
      }
    }
    std::printf("%-32s %5dx%-5d %8.1f %7s %8s %s\n", r.name.c_str(), r.natural.width(),
                r.natural.height(), r.ms, figure(r.error).constData(),
                figure(r.naturalerror).constData(), r.fault.c_str());
  }
  std::printf("\n%d files with a reference: %d under RMSE 0.10 (%.0f %%), %d under 0.20; drawn at "
              "LibreOffice's size %d under 0.10 (%.0f %%)\n",
              compared, under10, compared ? 100.0 * under10 / compared : 0.0, under20,
              naturalunder10, compared ? 100.0 * naturalunder10 / compared : 0.0);
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    double total = 0;
    for (double t : times)
      total += t;
    std::printf(
        "render at %d px: median %.1f ms, 90th percentile %.1f ms, max %.1f ms, total %.0f ms "
        "for %zu files\n",
        longside, times[times.size() / 2], times[times.size() * 9 / 10], times.back(), total,
        times.size());
  }

  // The damaged files and the WMF files: each must end, drawn or refused.
  for (const char *folder : {"emf-corrupted", "wmf"}) {
    const char *ext = std::string(folder) == "wmf" ? ".wmf" : ".emf";
    for (const auto &file : files(corpus / folder, ext)) {
      const Result r = renderone(file);
      std::printf("%-14s %-38s %5dx%-5d %8.1f ms %s\n", folder, r.name.c_str(), r.natural.width(),
                  r.natural.height(), r.ms, r.fault.empty() ? "drawn" : r.fault.c_str());
      if (std::string(folder) == "wmf" && !r.ours.isNull())
        onwhite(r.ours).save(sheets + "/" + QString::fromStdString(r.name) + ".png");
    }
  }
  std::printf("sheets in %s\n", sheets.toUtf8().constData());
  return 0;
}
