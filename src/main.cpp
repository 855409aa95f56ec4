#include <QApplication>

#include "sld1.h"

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillane Ver1.88M"));

  TForm1 form1;
  form1.show();
  return QApplication::exec();
}
