#include "sld2.h"

TForm2::TForm2(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("スライド一覧"));
  setGeometry(6, 5, 687, 533);
}
