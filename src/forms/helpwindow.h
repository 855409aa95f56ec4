// The program's own user guide: a browser with a table of contents and a
// search box. The help button opens it when no karvent.HLP can be handed to
// the desktop.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

class HelpWindow : public QWidget {
  Q_OBJECT

public:
  explicit HelpWindow(QWidget *parent = nullptr);

  // Shows the guide (an HTML file) and rebuilds the table of contents from
  // its h2 and h3 headings.
  void open(const QString &path);
  // Selects the next occurrence of text after the selection, wrapping to the
  // top; false when the guide does not hold it.
  bool findnext(const QString &text);

  QTreeWidget *Contents;
  QTextBrowser *Browser;
  QLineEdit *SearchEdit;
  QPushButton *SearchButton;
  QLabel *SearchStatus;

private:
  void buildcontents();
  void gotoitem(QTreeWidgetItem *item);
};

// The guide's path: next to the installed data, else in the working folder
// (dir, ending in a separator); empty when there is none.
QString findguide(const QString &workdir);
