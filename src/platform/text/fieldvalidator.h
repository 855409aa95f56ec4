// What the user may put into a single-line field of a slide file (a caption,
// a folder written into the paths). A slide file is a list of lines, read up
// to CR and ended by Ctrl-Z, so nothing the user adds may hold a control
// character: a paste, a drop or an input-method phrase keeps what comes before
// its first line end, without other control characters. Then, for table text,
// what CP932 cannot hold is left out, and what would pass the byte limit is
// cut off.
//
// Only what the user adds is checked. Text the program shows (a caption from
// a file that is longer than the limit or holds bytes Shift-JIS cannot show)
// stays as it is: the user can shorten it, but not lengthen it.
#pragma once

#include <QValidator>

class QLineEdit;

class FieldValidator : public QValidator {
public:
  // maxbytes 0: no limit. cp932only: leave out what CP932 cannot hold.
  FieldValidator(QLineEdit *edit, int maxbytes, bool cp932only);
  State validate(QString &input, int &pos) const override;

private:
  QLineEdit *edit_;
  int maxbytes_;
  bool cp932only_;
  QString before_; // the edit's text before the change being checked
};

// C0 controls (line ends, TAB, Ctrl-Z), DEL and the C1 controls.
bool iscontrol(QChar c);
bool hascontrol(const QString &text);
// The text with each control character drawn as its visible symbol (LF as
// ␊), for a message that names it.
QString showcontrols(const QString &text);
