// Keys a window answers wherever its keyboard focus is.
#pragma once

#include <QKeySequence>
#include <QList>
#include <functional>

class QWidget;

// Runs command, under the default error handling, when one of keys is
// pressed while window is the active window. A control that takes the key
// itself keeps it: a caption being edited keeps its arrow keys.
void bindkeys(QWidget *window, const QList<QKeySequence> &keys, std::function<void()> command);
