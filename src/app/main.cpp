#include <QApplication>

#include "app/exportcommand.h"
#include "app/startfile.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "platform/system/appsetup.h"
#include "platform/system/timeslice.h"
#include "platform/widgets/firstpaint.h"

int main(int argc, char *argv[]) {
  if (isexportcommand(argc, argv))
    return runexportcommand(argc, argv);
  askforshortslices(); // before any thread starts: they inherit it
  returnpicturememory();
  std::jthread fontconfiguration = readfontconfiguration();
  QApplication app(argc, argv);
  fontconfiguration.join();
  QApplication::setApplicationName(QStringLiteral("Quillane Ver1.88M"));
  mapjapanesefonts();
  loadjapanesetranslations(app);

  createforms();
  startdesktop(*Form1, QApplication::arguments());
  Form1->show();
  // What the first look at the editor does not need waits until it is drawn.
  whenfirstpainted(Form1, [] {
    setprogramicon();
    createremainingforms();
  });
  const int code = QApplication::exec();
  destroyforms();
  return code;
}
