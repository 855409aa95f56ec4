// What the program takes from its command line and tells the desktop.
#pragma once

#include <QString>
#include <QStringList>

class TForm1;

// The slide file named on the command line (arguments as
// QCoreApplication::arguments() gives them, the program first): the first
// argument that is not an option, or everything after "--". Empty when none.
QString startfile(const QStringList &arguments);

// Tells the desktop who the program's windows are (one taskbar entry) and
// hands the editor the slide file named on the command line, if any.
void startdesktop(TForm1 &editor, const QStringList &arguments);

// Gives the program's windows its icon; called once the editor is drawn, as
// the taskbar takes a change of icon at any time.
void setprogramicon();
