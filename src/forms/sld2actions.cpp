// The slide list's double-click actions on a frame, and the choice of action.
#include <QLineEdit>

#include "core/tableops.h"
#include "forms/batchregistration.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "forms/sld6.h"
#include "forms/sld8.h"
#include "platform/dialogs/dialogs.h"
#include "platform/picture/pictureclipboard.h"
#include "platform/picture/pictureload.h"
#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/bringup.h"
#include "platform/widgets/picturebox.h"

using enum ListAction;

void TForm2::RadioGroup1Click(int index) {
  chooseaction(index); // "コマのダブルクリックで"
}

// Choosing move or swap starts again at the first pick, dropping a half-made one. The index is
// cast directly, so the radio items and ListAction must keep the same order.
void TForm2::chooseaction(int index) {
  dblaction = index;
  if (const auto chosen = static_cast<ListAction>(index); chosen == moving || chosen == swapping) {
    pickstate = Pick::from;
    Edit13->setText(QStringLiteral("どのコマを？"));
    noreload = -1;
  } else {
    pickstate = Pick::to;
    Edit13->clear();
  }
}

void TForm2::ImageDblClick(int slot) {
  // Slots count from 0: with topframe 7, slot 2 is frame 9. editframe follows for every action, so
  // the editor shows this frame when it next appears.
  const int n = topframe + slot;
  editframe = n;
  runaction(n);
}

void TForm2::refill() {
  loadpage(topframe);
  showlast();
}

void TForm2::runaction(int n) {
  const auto action = static_cast<ListAction>(dblaction);
  switch (action) {
  case toeditor:
    close();
    refill();
    bringup(Form1); // without a window manager nothing else activates it
    break;
  case overwrite:
  case insertion:
    registerpictures(n, action == insertion);
    break;
  case deletion:
    deleteframe(gfile, n);
    refill();
    break;
  case moving:
  case swapping:
    pick(n, action == swapping);
    break;
  case clipboard:
    copytoclipboard(n);
    break;
  case actualsize:
    Form6->showpicture(gfile[static_cast<std::size_t>(n)].image);
    refill();
    break;
  case extraction:
    Form8->addframe(n);
    refill();
    break;
  default:
    break;
  }
}

void TForm2::registerpictures(int n, bool insertfirst) {
  // A cancelled dialog leaves the table alone; the page is refilled either way.
  if (const auto chosen = runopenpictures(OpenPictureDialog2)) {
    // Paths a slide file cannot hold are refused first; the rest count.
    const auto paths = registrablepaths(*chosen);
    if (insertfirst)
      insertframes(gfile, n, paths);
    else
      overwriteframes(gfile, n, paths);
  }
  refill();
}

// Takes two double-clicks. With 3 and then 8, the first stores pickfrom = 3 and returns; the
// second stores pickto = 8 and changes the table.
void TForm2::pick(int n, bool swap) {
  if (pickstate == Pick::from) {
    pickstate = Pick::to;
    pickfrom = n;
    noreload = -1;
    Edit13->setText(QString::number(n) + QStringLiteral("からどこへ？"));
    return;
  }
  // Painted now: the event loop is not entered until the work is done, so no
  // input gets in between.
  Edit13->setText(QStringLiteral("作業中です"));
  Edit13->repaint();
  pickstate = Pick::from;
  pickto = n;
  noreload = -1;
  Edit13->setText(QStringLiteral("どのコマを？"));
  // Copied before the table changes, since afterwards these positions may hold other entries. A
  // swap keeps the second pick's entry, a move the first's.
  work = gfile[static_cast<std::size_t>(swap ? pickto : pickfrom)];
  const bool changed =
      swap ? swapframes(gfile, pickfrom, pickto) : moveframe(gfile, pickfrom, pickto);
  if (changed)
    noreload = 0;
  // noreload is still -1 when nothing changed, and the page is then not loaded again.
  if (noreload == 0)
    refill();
}

void TForm2::copytoclipboard(int n) {
  const std::string path = materialfile(gfile[static_cast<std::size_t>(n)].image);
  // Loads the picture from its file rather than taking the slot's thumbnail, which is kept only at
  // box size. Image7 must be filled before the next line reads it back.
  Image7->setpicture(loadpicture(path));
  copypicture(path, Image7->picture());
}
