/*
 * Gives each key a shortcut of its own, owned by the window, so that they run one command and end
 * with it.
 */
#include "platform/widgets/windowkeys.h"

#include <QShortcut>
#include <QWidget>

#include "platform/dialogs/guard.h"

void bindkeys(QWidget *window, const QList<QKeySequence> &keys, std::function<void()> command) {
  for (const QKeySequence &key : keys) {
    auto *shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, guarded(command));
  }
}
