// The modal questions the windows ask: input boxes, message boxes, file,
// colour and print dialogs. The program uses Qt's; tests install a scripted
// double through setdialogs().
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

// What a file dialog component is set up with, and what it remembers between
// uses in one run (its last folder and file name).
struct FileDialog {
  enum Kind { open, openpictures, save };

  Kind kind = open;
  QString title;       // empty: the toolkit's own
  QString filter;      // "description|patterns|description|patterns"
  int filterindex = 0; // the entry of filter the dialog opens on, from 0
  QString defaultext;  // save dialogs: added to a name typed without one
  bool overwriteprompt = false;
  bool changesfolder = true; // the chosen file's folder becomes the current folder

  QString lastfolder; // empty: the current folder
  QString lastname;
};

class Dialogs {
public:
  virtual ~Dialogs() = default;

  // Returns the text, or deftext when the user cancels.
  virtual QString inputbox(const QString &caption, const QString &prompt,
                           const QString &deftext) = 0;
  // A warning with OK and Cancel: true for OK.
  virtual bool confirm(const QString &text) = 0;
  virtual void inform(const QString &text) = 0;
  virtual void error(const QString &text) = 0;
  // The chosen paths (one for open and save), or nothing when cancelled.
  virtual std::optional<QStringList> choosefiles(const FileDialog &dialog) = 0;
  virtual std::optional<QColor> choosecolor(const QColor &initial) = 0;
  // One of items, shown as a list to pick from, current chosen at first: the
  // index picked, or nothing when cancelled.
  virtual std::optional<int> chooseitem(const QString &caption, const QString &prompt,
                                        const QStringList &items, int current) = 0;
  // The print dialog on printer, with its settings: true when the user prints.
  virtual bool chooseprinter(QPrinter &printer) = 0;
};

Dialogs &dialogs();
// Installs another implementation (tests); nullptr restores Qt's.
void setdialogs(Dialogs *replacement);

// Runs a file dialog component: remembers the folder and name chosen, and
// makes the folder current when the component does that.
std::optional<QString> runopen(FileDialog &dialog);
std::optional<QStringList> runopenpictures(FileDialog &dialog);
std::optional<QString> runsave(FileDialog &dialog);
// Files chosen without the dialog (dropped on a window) taken as the
// component's choice: remembered and made current as if chosen in it.
QStringList takechoice(FileDialog &dialog, const QStringList &chosen);

// "desc|*.a;*.b|desc2|*.c" as Qt name filters: "desc (*.a *.b)", "desc2 (*.c)".
QStringList qtfilters(const QString &filter);

// The colour dialog component: remembers its last choice, black at first.
struct ColorDialog {
  QColor color = Qt::black;
  bool execute();
};
