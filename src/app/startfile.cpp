#include "app/startfile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "forms/sld1.h"

QString startfile(const QStringList &arguments) {
  bool options = true;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString &argument = arguments[i];
    if (options && argument == QLatin1String("--")) {
      options = false;
      continue;
    }
    if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
      continue;
    return argument;
  }
  return {};
}

void startdesktop(TForm1 &editor, const QStringList &arguments) {
  // The installed desktop entry's name: the window system groups the
  // windows under it and the panel takes its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quillane.Quillane"));
  if (const QString file = startfile(arguments); !file.isEmpty())
    editor.openatstart(QFileInfo(file).absoluteFilePath());
}

void setprogramicon() {
  // Our own, as installed under the desktop's icon theme too: asking the
  // theme first would cost start-up a search through its index files.
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    // Read as PNG and nothing else: left to guess, Qt would load every image
    // plug-in to ask it first.
    QImageReader reader(QStringLiteral(":/quillane/icons/%1/quillane.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  QGuiApplication::setWindowIcon(icon);
}
