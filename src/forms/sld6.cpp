#include "sld6.h"

TForm6::TForm6(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("実寸表示"));
}

void TForm6::showpicture(const std::string &) { show(); }
