#include "forms/sld7.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QProgressDialog>

#include "core/apperror.h"
#include "core/fmxutils.h"
#include "core/sjispath.h"
#include "core/sld0.h"
#include "core/sldwrite.h"
#include "forms/connect.h"
#include "platform/dialogs/guard.h"
#include "platform/system/materialfile.h"
#include "platform/text/fieldvalidator.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/formstyle.h"

TForm7::TForm7(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("スライドﾌｧｲﾙの保存"));
  setFont(formfont(15));
  resize(520, 362);

  Edit2 = place<QLineEdit>(this, 8, 8, 504, 36);
  Edit2->setReadOnly(true);
  Edit2->setFont(formfont(20, pgothic, true));
  Edit2->setText(QStringLiteral("制作したスライドファイルを保存します"));
  Edit2->setAccessibleName(QStringLiteral("保存結果"));

  Panel1 = panel(this, 8, 52, 248, 88);
  Label4 = label(Panel1, QStringLiteral("登録時のパスをつけて保存"), 12, 12);
  Button3 = button(Panel1, QStringLiteral("そのまま保存"), 12, 44, 224, 31);
  Panel2 = panel(this, 264, 52, 248, 88);
  Label5 = label(Panel2, QStringLiteral("登録時のパスを消して保存"), 12, 12);
  Button4 = button(Panel2, QStringLiteral("パスを外して保存"), 12, 44, 224, 31);

  Panel3 = panel(this, 8, 148, 504, 166);
  Edit1 = place<QLineEdit>(Panel3, 12, 10, 480, 24);
  Edit1->setAccessibleName(QStringLiteral("保存先のパス"));
  // A folder pasted from a terminal brings its line end along; a folder the
  // slide file cannot name is refused when saving, by name.
  Edit1->setValidator(new FieldValidator(Edit1, 0, false));
  Label1 = label(Panel3, QStringLiteral("↑ボタンを押す前にここにパスを書いてください。"), 12, 40);
  Label2 = label(Panel3, QStringLiteral("（最後の\\は不要です）"), 12, 60);
  Button5 = button(Panel3, QStringLiteral("上記のパスに変えて保存"), 12, 84, 230, 31);
  CheckBox1 = place<QCheckBox>(Panel3, 12, 126, 480, 24);
  CheckBox1->setText(QStringLiteral("画像やＢＧＭ本体も上記パスのフォルダにコピー"));
  CheckBox1->setToolTip(QStringLiteral("チェックすると素材もコピーします"));
  CheckBox1->setAccessibleName(CheckBox1->text());

  Button1 = button(this, QStringLiteral("戻る"), 412, 322, 100, 31);
  Button1->setFont(formfont(15, pgothic, true));
  QPalette blue = Button1->palette();
  blue.setColor(QPalette::ButtonText, Qt::blue);
  Button1->setPalette(blue);

  SaveDialog1.kind = FileDialog::save;
  SaveDialog1.defaultext = QStringLiteral("sld");
  SaveDialog1.filter = QStringLiteral("sldﾌｧｲﾙ(*.sld)|*.sld|all file(*.*)|*.*");
  SaveDialog1.overwriteprompt = true;
  // Bare names in the table keep meaning what they meant before the save.
  SaveDialog1.changesfolder = false;

  connecthandler(this, Button3, &QPushButton::clicked, &TForm7::Button3Click);
  connecthandler(this, Button4, &QPushButton::clicked, &TForm7::Button4Click);
  connecthandler(this, Button5, &QPushButton::clicked, &TForm7::Button5Click);
  connecthandler(this, Button1, &QPushButton::clicked, &TForm7::Button1Click);

  savefolder.clear();
}

TForm7::~TForm7() {
  savefolder.clear();
}

bool TForm7::writesld(const QString &path, PathMode mode) {
  // The :: is needed: inside the class the plain name finds this member, which hides the core
  // function. On false the status line keeps its earlier text.
  if (!::writesld(gfile, tonative(path), mode, savefolder))
    return false;
  switch (mode) {
  case PathMode::keep:
    Edit2->setText(path + QStringLiteral("にそのまま保存しました"));
    break;
  case PathMode::strip:
    Edit2->setText(path + QStringLiteral("にパスを外して保存しました"));
    break;
  case PathMode::replace:
    // savefolder is CP932 bytes, so it is turned back into a QString for the message, while path
    // is one already.
    Edit2->setText(fromcp932(savefolder) + QStringLiteral("に変えて") + path +
                   QStringLiteral("に保存しました"));
    break;
  }
  // setText leaves the cursor at the end, which would scroll a long path so that its start is out
  // of sight.
  Edit2->setCursorPosition(0);
  return true;
}

void TForm7::save(PathMode mode) {
  // A cancelled dialog gives no value: nothing is written and the status line stays.
  if (const auto chosen = runsave(SaveDialog1))
    writesld(*chosen, mode);
}

void TForm7::Button3Click() {
  save(PathMode::keep); // "そのまま保存"
}

void TForm7::Button4Click() {
  save(PathMode::strip); // "パスを外して保存"
}

// savefolder from the folder edit; false when it is empty. A folder the
// slide file cannot name is refused before anything is written.
bool TForm7::takefolder() {
  const QString typed = Edit1->text();
  const auto bytes = cp932path(typed);
  // Thrown before the assignment below, so a refused folder leaves savefolder as it was.
  if (!bytes)
    throw AppError("フォルダ %s はスライドファイルに書けない文字を含むため、保存できません",
                   tonative(typed), ArgText::utf8);
  savefolder = *bytes;
  return !savefolder.empty();
}

void TForm7::Button5Click() {
  saveintofolder(); // "上記のパスに変えて保存"
}

void TForm7::saveintofolder() {
  if (!takefolder())
    return;
  const auto chosen = runsave(SaveDialog1);
  if (!chosen || !takefolder())
    return;
  // Taken whole before anything is written: the progress dialog runs the
  // event loop, and nothing that runs there may change what is copied. A
  // copy that would destroy a file is refused before the slide file is
  // written, so a refusal changes nothing.
  // Each material goes under the name the saved file gives it, whatever the
  // spelling it was found by.
  std::vector<NamedCopy> copies;
  if (CheckBox1->isChecked()) {
    for (const auto &material : materiallist(gfile, savefolder))
      copies.push_back({materialfile(material), nativename(namepart(material))});
    // Nothing to copy (no frame in use): the command ends silently.
    if (!copies.empty())
      checkcopy(copies, nativename(savefolder));
  }
  if (writesld(*chosen, PathMode::replace) && CheckBox1->isChecked())
    copymaterials(copies);
}

void TForm7::copymaterials(const std::vector<NamedCopy> &copies) {
  if (copies.empty())
    return;
  QProgressDialog progress(QStringLiteral("素材ファイルをコピーしています..."),
                           QStringLiteral("中止"), 0, 1000, this);
  progress.setWindowTitle(windowTitle());
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(500);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  copyfilesas(copies, nativename(savefolder), [&](std::uint64_t done, std::uint64_t total) {
    progress.setValue(total == 0 ? 1000 : static_cast<int>(done * 1000 / total));
    return !progress.wasCanceled();
  });
}

void TForm7::Button1Click() {
  close(); // "戻る"
}
