// Files dropped on the editor: the same commands as the buttons, with the
// drop standing in for the file dialog.
#include "forms/sld1.h"
#include "platform/widgets/filedrop.h"

void TForm1::filesdropped(const QStringList &files, bool shift) {
  // A slide file among the dropped files wins: one show is loaded, the
  // others are not registered as pictures of the show it replaces.
  for (const QString &file : files) {
    if (isslidefile(file)) {
      loadslide(takechoice(OpenDialog1, {file}).first());
      return;
    }
  }
  registerpictures(!shift, takechoice(OpenPictureDialog2, files));
}
