// Typed text limited to what a Shift-JIS (CP932) field can hold: at most
// maxbytes bytes, and no character CP932 has no code for. It only stops
// typing that would go further than the text already there, so a longer text
// set by the program can still be shortened.
#pragma once

#include <QValidator>

class QLineEdit;

class Cp932Validator : public QValidator {
public:
  Cp932Validator(int maxbytes, QLineEdit *edit);
  State validate(QString &input, int &pos) const override;

private:
  int maxbytes_;
  QString before_; // the edit's text before the change being checked
};
