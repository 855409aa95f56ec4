#include <QApplication>

#include "app/commandline.h"
#include "app/startfile.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "platform/system/appsetup.h"
#include "platform/system/timeslice.h"
#include "platform/widgets/firstpaint.h"

int main(int argc, char *argv[]) {
  if (const auto answered = answercommandline(argc, argv))
    return *answered;
  askforshortslices(); // before any thread starts: they inherit it
  returnpicturememory();
  std::jthread fontconfiguration = readfontconfiguration();
  QApplication app(argc, argv);
  fontconfiguration.join();
  QApplication::setApplicationName(QString::fromUtf8(programversion));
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
