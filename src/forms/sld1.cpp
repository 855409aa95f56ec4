#include "sld1.h"

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Quillane  スライドショーファイル作成　Ver 1.88 M"));
  setGeometry(2, 2, 803, 607);
}
