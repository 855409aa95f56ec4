/*
 * Runs an export command and returns its result, or else starts the desktop program and its event
 * loop.
 */
#include <QApplication>

#include "forms/exportcommand.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "forms/startfile.h"
#include "platform/appsetup.h"

int main(int argc, char *argv[]) {
  if (isexportcommand(argc, argv))
    return runexportcommand(argc, argv);
  returnpicturememory();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillane Ver1.88M"));
  mapjapanesefonts();
  loadjapanesetranslations(app);

  createforms();
  startdesktop(*Form1, QApplication::arguments());
  Form1->show();
  createremainingforms();
  const int code = QApplication::exec();
  // Runs while app still exists, since Qt widgets must not outlive the QApplication.
  destroyforms();
  return code;
}
