#include "sld8.h"

TForm8::TForm8(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("コマ抽出（新ファイルに書き出し）"));
}

void TForm8::addframe(int) { show(); }
