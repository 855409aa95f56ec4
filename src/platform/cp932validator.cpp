/*
 * Answers Invalid rather than Intermediate, so the field refuses the change itself.
 */
#include "cp932validator.h"

#include "sjiscodec.h"

QValidator::State Cp932Validator::validate(QString &input, int &) const {
  if (cp932length(input) > maxbytes_ || !tocp932(input))
    return Invalid;
  return Acceptable;
}
