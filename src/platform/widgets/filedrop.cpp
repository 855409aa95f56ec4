/*
 * Hands files dropped on a window, or on one of its line edits, to a handler. acceptfiledrops puts
 * one filter on the window and on the line edits it has at that moment, so edits added later are
 * not covered. The filter asks droppedfiles for the paths and calls the handler with them and the
 * state of Shift.
 */
#include "platform/widgets/filedrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "platform/dialogs/guard.h"

namespace {
class FileDropFilter : public QObject {
public:
  FileDropFilter(QWidget *window, FileDropHandler handler)
      : QObject(window), window_(window), handler_(std::move(handler)) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // A line edit of the window takes dragged text as its own; dragged
    // files are the window's wherever they are dropped.
    const bool own = watched == window_;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto *drag = static_cast<QDropEvent *>(event);
      if (!droppedfiles(drag->mimeData()).isEmpty())
        drag->acceptProposedAction();
      else if (own)
        drag->ignore();
      else
        return false;
      return true;
    }
    case QEvent::Drop: {
      auto *drop = static_cast<QDropEvent *>(event);
      const QStringList files = droppedfiles(drop->mimeData());
      if (files.isEmpty()) {
        if (!own)
          return false;
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      const bool shift = drop->modifiers().testFlag(Qt::ShiftModifier);
      // The handler runs from the event loop once the drop is over, so a dialog it opens does not
      // hold up the program the files came from. The window may be gone by then, which the
      // QPointer shows.
      QPointer<QWidget> window = window_;
      QMetaObject::invokeMethod(
          this,
          [this, window, files, shift] {
            if (window)
              guard([&] { handler_(files, shift); });
          },
          Qt::QueuedConnection);
      return true;
    }
    default:
      return false;
    }
  }

private:
  QWidget *window_;
  FileDropHandler handler_;
};
} // namespace

// Folders and addresses that are not local are left out, so a drag of folders alone counts as
// carrying no files.
QStringList droppedfiles(const QMimeData *data) {
  QStringList files;
  if (!data || !data->hasUrls())
    return files;
  for (const QUrl &url : data->urls()) {
    if (!url.isLocalFile())
      continue;
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isDir())
      files << path;
  }
  return files;
}

void acceptfiledrops(QWidget *window, FileDropHandler handler) {
  window->setAcceptDrops(true);
  auto *filter = new FileDropFilter(window, std::move(handler));
  window->installEventFilter(filter);
  for (QLineEdit *edit : window->findChildren<QLineEdit *>())
    edit->installEventFilter(filter);
}

bool isslidefile(const QString &path) {
  return path.endsWith(QLatin1String(".sld"), Qt::CaseInsensitive);
}
