// Files dropped on a window from a file manager.
#pragma once

#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// The local files a drag carries, in the order it carries them (the order
// the file manager gives its selection); folders and remote URLs are left out.
QStringList droppedfiles(const QMimeData *data);

// What a window does with dropped files; shift tells whether Shift was held.
using FileDropHandler = std::function<void(const QStringList &files, bool shift)>;

// Lets window take drops of local files, its line edits too (which keep
// taking dragged text). Call it once the window's controls exist. The handler runs under the
// default error handling once the drop is over, so that a message box it shows does not keep the
// file manager's drag waiting.
void acceptfiledrops(QWidget *window, FileDropHandler handler);

// Whether a dropped file is a slide file (by its extension, in any case).
bool isslidefile(const QString &path);
