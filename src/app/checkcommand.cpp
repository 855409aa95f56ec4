/*
 * Looks up the materials a slide file names and prints on stdout what became of each. The show is
 * loaded into the global gfile, whose entries are then walked in order; each new name goes through
 * one lookup, which decides both the printed line and the counter raised. The counters end up in
 * the closing line and decide the exit code. Refused arguments and a slide file that won't open
 * are told on stderr, so stdout carries the report alone.
 */
#include "app/checkcommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstring>
#include <set>

#include "app/commandshow.h"
#include "core/sld0.h"
#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"

namespace {
const char *const usage = "quillane --check SHOW.sld";

struct Counts {
  int aswritten = 0, elsewhere = 0, missing = 0;
};

// Where a material was found: beside the slide file as a path from its
// folder, elsewhere in full.
QString shown(const std::string &file) {
  const QString path = fromnative(file);
  // Relies on loadcommandshow having made the show's folder current. With /a/show current,
  // /a/show/p/1.jpg is shown as p/1.jpg, while /a/b.jpg would start with ".." and stays whole.
  const QString relative = QDir::current().relativeFilePath(path);
  return relative.startsWith(QLatin1String("..")) ? path : relative;
}

void tell(QTextStream &out, const QString &what, const std::string &material, Counts &counts) {
  const MaterialLookup lookup = lookupmaterial(material);
  const QString name = fromcp932(material);
  switch (lookup.found) {
  case MaterialLookup::aswritten:
    ++counts.aswritten;
    out << QStringLiteral("あり      %1 %2").arg(what, name) << "\n";
    break;
  case MaterialLookup::elsewhere:
    ++counts.elsewhere;
    out << QStringLiteral("別の場所  %1 %2 → %3").arg(what, name, shown(lookup.file)) << "\n";
    break;
  case MaterialLookup::missing:
    ++counts.missing;
    out << QStringLiteral("なし      %1 %2").arg(what, name) << "\n";
    break;
  }
}
} // namespace

const char *checkusage() {
  return usage;
}

bool ischeckcommand(int argc, char *argv[]) {
  return argc > 1 && std::strcmp(argv[1], "--check") == 0;
}

int runcheckcommand(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout), err(stderr);
  const QStringList args = QCoreApplication::arguments();
  // Qt has already taken its own options out, so three entries must be left: the program, --check
  // and the slide file.
  if (args.size() != 3 || args[2].startsWith(QLatin1String("--"))) {
    err << "quillane: " << QStringLiteral("スライドファイルを 1 つ指定してください") << "\n"
        << QStringLiteral("使い方: ") << QString::fromUtf8(usage) << Qt::endl;
    return 2;
  }
  // Resolved before the load, which changes the current folder.
  const std::string show = commandpath(args[2]);
  if (!loadcommandshow(show).opened) {
    err << "quillane: " << QStringLiteral("スライドファイル %1 を開けません").arg(fromnative(show))
        << Qt::endl;
    return 1;
  }
  // Each material once, where it is first named.
  Counts counts;
  std::set<std::string> told;
  // insert tells whether the name is new: a picture used by frames 3 and 7 is listed under frame 3
  // and counted once. Names are compared as written, so two spellings of one file count twice.
  const auto check = [&](const QString &what, const std::string &material) {
    if (!material.empty() && told.insert(material).second)
      tell(out, what, material, counts);
  };
  check(QStringLiteral("メイン音楽"), gfile[0].sound);
  for (int n = 1; n <= maxframe; ++n) {
    const gfileb &e = gfile[static_cast<std::size_t>(n)];
    check(QStringLiteral("コマ %1 の画像").arg(n), e.image);
    // A frame's movie is named in the same field as its sound; only the label differs.
    check(ismovieframe(e.sound) ? QStringLiteral("コマ %1 の動画").arg(n)
                                : QStringLiteral("コマ %1 の音").arg(n),
          e.sound);
  }
  out << QStringLiteral("素材 %1 件: そのままあり %2、別の場所 %3、なし %4")
             .arg(told.size())
             .arg(counts.aswritten)
             .arg(counts.elsewhere)
             .arg(counts.missing)
      << Qt::endl;
  return counts.missing == 0 ? 0 : 1;
}
