#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "platform/picture/pictureload.h"
#include "platform/text/sjiscodec.h"

namespace {

// The program's window the user last worked in: activated, clicked or typed
// in last. Right after one box closes no window is active until the window
// manager gives the activation back, and without a window manager none may
// ever be; a second box (a notice after a question) would lose the window
// that asks.
QPointer<QWidget> lastwindow;

class WindowFollower : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const auto type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::MouseButtonPress ||
         type == QEvent::KeyPress) &&
        watched->isWidgetType()) {
      QWidget *window = static_cast<QWidget *>(watched)->window();
      if (!window->isModal() && window->windowType() != Qt::Popup &&
          window->windowType() != Qt::ToolTip)
        lastwindow = window;
    }
    return false;
  }
};

void followwindows() {
  QCoreApplication *app = QCoreApplication::instance();
  app->installEventFilter(new WindowFollower(app));
}
Q_COREAPP_STARTUP_FUNCTION(followwindows)

// The window that asks: the active one, else the last one the user worked in.
QWidget *owner() {
  if (QWidget *active = QApplication::activeWindow())
    return active;
  if (QWidget *modal = QApplication::activeModalWidget())
    return modal;
  return lastwindow && lastwindow->isVisible() ? lastwindow.data() : nullptr;
}

// Over the middle of the window that asked, inside that window's screen. The
// box's frame is not known before it is mapped: it is taken to be the
// asking window's.
void centreon(QWidget *box, const QWidget *asking) {
  if (!asking || !asking->isVisible())
    return;
  const QRect frame = asking->frameGeometry();
  const QPoint inset = asking->geometry().topLeft() - frame.topLeft();
  const QSize boxframe = box->size() + (frame.size() - asking->size());
  QPoint at = frame.center() - QPoint(boxframe.width() / 2, boxframe.height() / 2);
  if (const QScreen *screen = asking->screen()) {
    const QRect room = screen->availableGeometry();
    at.setX(std::clamp(at.x(), room.left(),
                       std::max(room.left(), room.right() + 1 - boxframe.width())));
    at.setY(std::clamp(at.y(), room.top(),
                       std::max(room.top(), room.bottom() + 1 - boxframe.height())));
  }
  box->setGeometry(QRect(at + inset, box->size()));
}

// A modal box over the window that asked, placed once it has its size (a
// message box takes it when it is shown) and set explicitly, so that a window
// manager keeps it there.
template <typename Box> class Centred : public Box {
public:
  using Box::Box;

protected:
  void showEvent(QShowEvent *event) override {
    Box::showEvent(event);
    centreon(this, this->parentWidget());
  }
};

// The names typed in a file dialog's name field, as Qt's dialog reads them:
// one name, or several each in double quotes; relative to folder, "~/" to
// the home folder.
QStringList typednames(const QString &text, const QDir &folder) {
  QStringList names;
  if (!text.contains(QLatin1Char('"')))
    names << text;
  else {
    const QStringList tokens = text.split(QLatin1Char('"'));
    for (qsizetype i = 1; i < tokens.size(); i += 2)
      names << tokens[i];
  }
  QStringList paths;
  for (const QString &name : names) {
    if (name.isEmpty())
      continue;
    const bool home = name == QLatin1String("~") || name.startsWith(QLatin1String("~/"));
    paths << QDir::cleanPath(home ? QDir::homePath() + name.mid(1) : folder.absoluteFilePath(name));
  }
  return paths;
}

// A file dialog. Qt's finds a typed name only among the files its list
// shows: a name of a kind the chosen entry hides (a .heic under the designed
// picture kinds) left 開く grey, and among several typed names such ones were
// dropped without a word. Choosing many pictures, the list greys those files
// out instead of hiding them (showmatchesonly(false)), and typed names of
// files that are there are taken as typed, in their order; the caller says
// which it cannot read.
class FileBox : public Centred<QFileDialog> {
public:
  using Centred<QFileDialog>::Centred;

  void showmatchesonly(bool only) {
    if (auto *model = findChild<QFileSystemModel *>())
      model->setNameFilterDisables(!only);
  }

  // The files chosen once the dialog was accepted.
  QStringList chosen() const { return typed_.isEmpty() ? selectedFiles() : typed_; }

protected:
  void accept() override {
    const auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString text = name ? name->text() : QString();
    const QStringList paths = typednames(text, directory());
    const bool files = fileMode() == QFileDialog::ExistingFiles && !paths.isEmpty() &&
                       !text.contains(QLatin1Char('*')) && !text.contains(QLatin1Char('?')) &&
                       std::all_of(paths.cbegin(), paths.cend(),
                                   [](const QString &path) { return QFileInfo(path).isFile(); });
    if (!files) {
      QFileDialog::accept(); // folders, patterns, missing names, saving: Qt's own way
      return;
    }
    typed_ = paths;
    QDialog::accept();
  }

private:
  QStringList typed_;
};

// An input box as wide as its caption needs in the title bar, beside the
// title bar's icon and buttons, and as its prompt needs.
void fitcaption(QInputDialog &box) {
  box.adjustSize();
  const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
  const int furniture = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 24;
  box.resize(std::max(box.width(), title.horizontalAdvance(box.windowTitle()) + furniture),
             box.height());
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
  Centred<QMessageBox> box(icon, QApplication::applicationName(), text, buttons, owner());
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

class QtDialogs : public Dialogs {
public:
  QString inputbox(const QString &caption, const QString &prompt, const QString &deftext) override {
    Centred<QInputDialog> box(owner());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(deftext);
    fitcaption(box);
    return box.exec() == QDialog::Accepted ? box.textValue() : deftext;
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
    FileBox dialog(owner(), d.title);
    // Qt's own dialog everywhere: the same look for every file dialog, and a
    // preview can be added to it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The names stay as written; Qt reads the patterns we add after them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = qtfilters(d.filter);
    dialog.setNameFilters(filters);
    if (d.filterindex > 0 && d.filterindex < filters.size())
      dialog.selectNameFilter(filters[d.filterindex]);
    dialog.setDirectory(d.lastfolder.isEmpty() ? QDir::currentPath() : d.lastfolder);
    if (!d.lastname.isEmpty())
      dialog.selectFile(d.lastname);
    switch (d.kind) {
    case FileDialog::open:
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
    case FileDialog::openpictures:
      dialog.setFileMode(QFileDialog::ExistingFiles);
      dialog.showmatchesonly(false);
      addpreview(dialog);
      break;
    case FileDialog::save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setDefaultSuffix(d.defaultext);
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !d.overwriteprompt);
      break;
    }
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
      return std::nullopt;
    return dialog.chosen();
  }

  std::optional<QColor> choosecolor(const QColor &initial) override {
    const QColor c = QColorDialog::getColor(initial, owner());
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
  }

  std::optional<int> chooseitem(const QString &caption, const QString &prompt,
                                const QStringList &items, int current) override {
    Centred<QInputDialog> box(owner());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setComboBoxItems(items);
    box.setComboBoxEditable(false);
    if (current >= 0 && current < items.size())
      box.setTextValue(items[current]);
    fitcaption(box);
    if (box.exec() != QDialog::Accepted)
      return std::nullopt;
    const int index = int(items.indexOf(box.textValue()));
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
