// Typed text limited to what a Shift-JIS (CP932) field can hold: at most
// maxbytes bytes, and no character CP932 has no code for.
#pragma once

#include <QValidator>

class Cp932Validator : public QValidator {
public:
  Cp932Validator(int maxbytes, QObject *parent) : QValidator(parent), maxbytes_(maxbytes) {}
  State validate(QString &input, int &pos) const override;

private:
  int maxbytes_;
};
