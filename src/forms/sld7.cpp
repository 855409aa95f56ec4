#include "sld7.h"

TForm7::TForm7(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("スライドﾌｧｲﾙの保存"));
}
