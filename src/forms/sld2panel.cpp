// The slide list's lower panel: appending pictures, saving and returning.
#include <QLineEdit>

#include "core/tableops.h"
#include "forms/batchregistration.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "forms/sld7.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/bringup.h"

void TForm2::BitBtn1Click() {
  appendpictures([this] { return runopenpictures(OpenPictureDialog2); }); // "ﾌｧｲﾙ末尾に追加"
}

void TForm2::filesdropped(const QStringList &files) {
  appendpictures(
      [&]() -> std::optional<QStringList> { return takechoice(OpenPictureDialog2, files); });
}

void TForm2::appendpictures(const std::function<std::optional<QStringList>()> &choose) {
  showlast();
  // Appending starts after the last used frame; a table used up to frame
  // 999 has no room, and no dialog is shown.
  if (appendstart(gfile) <= maxframe) {
    if (const auto chosen = choose())
      appendframes(gfile, registrablepaths(*chosen));
  }
  showlast();
  loadpage(topframe);
}

void TForm2::Button3Click() {
  backtoeditor(); // "戻る"
}

void TForm2::backtoeditor() {
  close();
  bringup(Form1); // it then shows editframe
}

void TForm2::Button4Click() {
  bringup(Form7); // "保存"
}
