// The editor's start-up load, slide file loading, quitting and help.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QTimer>

#include "core/ownfiles.h"
#include "core/settings.h"
#include "core/sld0.h"
#include "core/sldread.h"
#include "forms/forms.h"
#include "forms/helpwindow.h"
#include "forms/sld1.h"
#include "forms/sld4.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/materialfile.h"
#include "platform/system/openwith.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/bringup.h"

void TForm1::Timer1Timer() {
  Timer1->stop();
  if (autoload)
    readsld(lastfile);
}

void TForm1::openatstart(const QString &path) {
  // Its folder becomes current as if it were chosen in "sldファイル読込"'s
  // dialog: the bare picture names of a slide file saved without folders
  // are beside it.
  takechoice(OpenDialog1, {path});
  lastfile = tonative(path);
  slidefile = lastfile;
  Edit3->setText(path);
  autoload = true;
}

void TForm1::readsld(const std::string &path) {
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  Edit4->clear();
  Edit3->setText(fromnative(path));
  const SldLoad load = readsldfile(gfile, path);
  // A show made on Windows finds its materials beside it.
  findmaterialsbeside(load.opened ? path : std::string());
  if (!load.opened) {
    slidefile = "no file";
    Edit3->setText(QStringLiteral("no file"));
  }
  if (load.error)
    throw *load.error;
  curframe = 1;
  Edit7->setText(fromcp932(gfile[0].sound));
  // Runs CheckBox1Click only when the state changes; otherwise the header
  // keeps the flag text the file holds.
  CheckBox1->setChecked(gfile[0].comment == "-1");
  viewframe(1);
  if (load.dropped)
    dialogs().inform(QStringLiteral("このファイルには999コマを超える記録があります。"
                                    "999コマ目より後は読み込んでいません。"));
}

void TForm1::Button4Click() {
  endprogram(); // "おしまい"
}

void TForm1::endprogram() {
  if (!dialogs().confirm(QStringLiteral("終了します。(ファイルのセーブはしてありますか？)")))
    return;
  writesettings(homedir + settingsini, Settings{slidefile, bgcolor, fitpictures, showtransition});
  if (Form4.created())
    Form4->releaseoffscreen();
  close();
}

void TForm1::SpeedButton1Click() {
  openhelp(); // the help icon
}

void TForm1::openhelp() {
  // Windows did not tell karvent.HLP from karvent.hlp; Linux does. A help
  // file the desktop can open goes there; otherwise our own guide.
  const QDir home(fromnative(homedir));
  const QStringList found =
      home.entryList({QStringLiteral("karvent.hlp")}, QDir::Files | QDir::Readable);
  if (!found.isEmpty() && shellopen(home.filePath(found.first())))
    return;
  const QString guide = findguide(fromnative(homedir));
  if (guide.isEmpty()) {
    dialogs().error(QStringLiteral("ヘルプファイル %1 が見つかりません")
                        .arg(home.filePath(QStringLiteral("help/index.html"))));
    return;
  }
  // One help window, a child of the editor so that it lives as long.
  auto *help = findChild<HelpWindow *>();
  if (!help) {
    help = new HelpWindow(this);
    help->open(guide);
  }
  bringup(help);
}

void TForm1::closeEvent(QCloseEvent *event) {
  // The editor is the main window: closing it ends the program, whatever
  // other windows are open.
  event->accept();
  QApplication::quit();
}
