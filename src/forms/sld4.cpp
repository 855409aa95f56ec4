#include "sld4.h"

TForm4::TForm4(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("１コマずつ表示（画面ダブルクリックでおしまい）"));
}
