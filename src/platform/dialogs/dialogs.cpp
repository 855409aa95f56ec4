#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/picture/pictureload.h"
#include "platform/text/sjiscodec.h"

namespace {

QWidget *owner() {
  return QApplication::activeWindow();
}

// A preview of the picture under the cursor, beside the file list.
void addpreview(QFileDialog &dialog) {
  auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
  if (!grid)
    return;
  auto *preview = new QLabel(&dialog);
  preview->setFixedSize(200, 200);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
    preview->clear();
    try {
      // An eighth of a JPEG's size is plenty for 200 pixels, and quick.
      const QImage picture = loadpicture(tonative(path), 8);
      preview->setPixmap(QPixmap::fromImage(picture.scaled(
          preview->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (const std::exception &) {
      // Not a picture this program can show: no preview.
    }
  });
}

// A message box as the system's own: a title and a close button, nothing to
// resize, minimise or maximise, also when a window manager would add them.
QMessageBox::StandardButton messagebox(QMessageBox::Icon icon, const QString &text,
                                       QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QApplication::applicationName(), text, buttons, owner());
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

class QtDialogs : public Dialogs {
public:
  QString inputbox(const QString &caption, const QString &prompt, const QString &deftext) override {
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner(), caption, prompt, QLineEdit::Normal, deftext, &ok);
    return ok ? text : deftext;
  }

  bool confirm(const QString &text) override {
    return messagebox(QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
  }

  void inform(const QString &text) override {
    messagebox(QMessageBox::Information, text, QMessageBox::Ok);
  }

  void error(const QString &text) override {
    messagebox(QMessageBox::Critical, text, QMessageBox::Ok);
  }

  std::optional<QStringList> choosefiles(const FileDialog &d) override {
    QFileDialog dialog(owner(), d.title);
    // Qt's own dialog everywhere: the same look for every file dialog, and a
    // preview can be added to it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The names stay as written; Qt reads the patterns we add after them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(qtfilters(d.filter));
    dialog.setDirectory(d.lastfolder.isEmpty() ? QDir::currentPath() : d.lastfolder);
    if (!d.lastname.isEmpty())
      dialog.selectFile(d.lastname);
    switch (d.kind) {
    case FileDialog::open:
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
    case FileDialog::openpictures:
      dialog.setFileMode(QFileDialog::ExistingFiles);
      addpreview(dialog);
      break;
    case FileDialog::save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setDefaultSuffix(d.defaultext);
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !d.overwriteprompt);
      break;
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return dialog.selectedFiles();
  }

  std::optional<QColor> choosecolor(const QColor &initial) override {
    const QColor c = QColorDialog::getColor(initial, owner());
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
  }

  std::optional<int> chooseitem(const QString &caption, const QString &prompt,
                                const QStringList &items, int current) override {
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(owner(), caption, prompt, items, current, false, &ok);
    if (!ok)
      return std::nullopt;
    const int index = int(items.indexOf(chosen));
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
  }

  bool chooseprinter(QPrinter &printer) override {
    QPrintDialog dialog(&printer, owner());
    return dialog.exec() == QDialog::Accepted;
  }
};

QtDialogs qtdialogs;
Dialogs *current = &qtdialogs;

std::optional<QStringList> run(FileDialog &dialog) {
  auto chosen = dialogs().choosefiles(dialog);
  if (!chosen || chosen->isEmpty())
    return std::nullopt;
  return takechoice(dialog, *chosen);
}

} // namespace

Dialogs &dialogs() {
  return *current;
}

void setdialogs(Dialogs *replacement) {
  current = replacement ? replacement : &qtdialogs;
}

std::optional<QString> runopen(FileDialog &dialog) {
  auto chosen = run(dialog);
  return chosen ? std::optional<QString>(chosen->first()) : std::nullopt;
}

std::optional<QStringList> runopenpictures(FileDialog &dialog) {
  return run(dialog);
}

QStringList takechoice(FileDialog &dialog, const QStringList &chosen) {
  if (chosen.isEmpty())
    return chosen;
  const QFileInfo first(chosen.first());
  dialog.lastfolder = first.absolutePath();
  dialog.lastname = first.fileName();
  if (dialog.changesfolder)
    QDir::setCurrent(dialog.lastfolder);
  return chosen;
}

std::optional<QString> runsave(FileDialog &dialog) {
  return runopen(dialog);
}

QStringList qtfilters(const QString &filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out;
}

bool ColorDialog::execute() {
  const auto chosen = dialogs().choosecolor(color);
  if (chosen)
    color = *chosen;
  return chosen.has_value();
}
