// The editor's commands: caption, interval, sounds, colour, endless play,
// deleting a frame, a new table, loading a file, and opening the other windows.
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>

#include "core/ownfiles.h"
#include "core/sld0.h"
#include "core/strtoint.h"
#include "core/tableops.h"
#include "forms/batchregistration.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "forms/sld4.h"
#include "forms/sld5.h"
#include "forms/sld7.h"
#include "platform/dialogs/dialogs.h"
#include "platform/picture/pictureload.h"
#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/bringup.h"
#include "platform/widgets/picturebox.h"

namespace {
const QString intervalprompt = QStringLiteral("表示間隔秒数を１秒以上で入力して下さい");

gfileb &current(int curframe) {
  return gfile[static_cast<std::size_t>(curframe)];
}
} // namespace

void TForm1::Edit2Change(const QString &text) {
  // Typing can only add what CP932 holds; a "?" stands for a shown
  // character that had no code in the first place. An edit that leaves the
  // caption as shown (all it brought was refused) keeps the table's bytes.
  std::string &comment = current(curframe).comment;
  if (text != fromcp932(comment))
    comment = tocp932replacing(text);
}

// Edit4 is read-only: its text changes only with the sound commands, which
// store the same path themselves.
void TForm1::Edit4Change(const QString &text) {
  current(curframe).sound = tocp932replacing(text);
}

void TForm1::setinterval(int n) {
  const std::string text = std::to_string(n);
  Edit6->setText(QString::fromStdString(text));
  current(curframe).interval = text;
}

void TForm1::SpinButton2UpClick() {
  stepinterval(1);
}

void TForm1::SpinButton2DownClick() {
  stepinterval(-1);
}

// Stepped in a wider type: the largest and smallest numbers the conversion
// takes then give 1000 and 1, as any number beyond the bounds does.
void TForm1::stepinterval(int by) {
  const std::int64_t n = std::int64_t{strtoint(current(curframe).interval, ArgText::cp932)} + by;
  setinterval(
      static_cast<int>(by > 0 ? std::min<std::int64_t>(n, 1000) : std::max<std::int64_t>(n, 1)));
}

void TForm1::Button17Click() {
  setallintervals(); // "一括変更"
}

void TForm1::setallintervals() {
  const QString answer =
      dialogs().inputbox(QStringLiteral("表示間隔一括変更"), intervalprompt, QStringLiteral("3"));
  const auto n = parseint(answer.toStdString());
  if (!n || *n < 1)
    return;
  const std::string text = std::to_string(*n);
  for (auto &entry : gfile)
    entry.interval = text;
  Edit6->setText(QString::fromStdString(text));
}

std::optional<std::pair<QString, std::string>> TForm1::choosesound() {
  const auto chosen = runopen(OpenDialog2);
  if (!chosen)
    return std::nullopt;
  const auto path = registrablepath(*chosen);
  if (!path)
    return std::nullopt;
  return std::pair{*chosen, *path};
}

void TForm1::Button8Click() {
  setframesound(); // "サウンド選択→"
}

void TForm1::setframesound() {
  const auto sound = choosesound();
  if (!sound)
    return;
  current(curframe).sound = sound->second;
  Edit4->setText(sound->first);
  viewframe(curframe);
}

void TForm1::Button9Click() {
  removeframesound(); // "サウンド削除"
}

void TForm1::removeframesound() {
  current(curframe).sound.clear();
  Edit4->clear();
  viewframe(curframe);
}

void TForm1::Button10Click() {
  setmainmusic(); // "ﾒｲﾝBGM設定"
}

void TForm1::setmainmusic() {
  const auto sound = choosesound();
  if (!sound)
    return;
  gfile[0].sound = sound->second;
  Edit7->setText(sound->first);
}

void TForm1::Button13Click() {
  removemainmusic(); // "BGM削除"
}

void TForm1::removemainmusic() {
  if (!dialogs().confirm(QStringLiteral("メインＢＧＭを削除しますか")))
    return;
  gfile[0].sound.clear();
  Edit7->clear();
}

void TForm1::Button11Click() {
  choosebackground(); // "背景色"
}

void TForm1::choosebackground() {
  if (!ColorDialog1.execute())
    return;
  const QColor c = ColorDialog1.color;
  bgcolor = (c.blue() << 16) | (c.green() << 8) | c.red();
}

void TForm1::Button7Click() {
  deletecurrentframe(); // "画像削除"
}

void TForm1::deletecurrentframe() {
  deleteframe(gfile, curframe);
  // Shown directly: a movie frame gets no avi.bmp here, and Edit3 and
  // editframe stay as they are.
  const gfileb &frame = current(curframe);
  Image1->setpicture(
      loadpicture(frame.image.empty() ? homedir + mascotbmp : materialfile(frame.image)));
  Edit1->setText(fromcp932(frame.image));
  Edit2->setText(fromcp932(frame.comment));
  Edit4->setText(fromcp932(frame.sound));
  Edit5->setText(QString::number(curframe));
  Edit6->setText(fromcp932(frame.interval));
}

void TForm1::Button5Click() {
  newtable(); // "新規作成"
}

void TForm1::newtable() {
  const QString answer = dialogs().inputbox(QStringLiteral("スライドファイルを初期化します"),
                                            intervalprompt, QStringLiteral("3"));
  const int n = strtoint(answer.toStdString(), ArgText::utf8);
  if (n < 1) {
    dialogs().inform(QStringLiteral("初期化をしません"));
    return;
  }
  lastfile.clear();
  resettable(gfile, std::to_string(n));
  curframe = 1;
  viewframe(1);
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  Edit4->clear();
  Edit7->clear();
  CheckBox1->setChecked(false);
  dialogs().inform(QStringLiteral("初期化しました。続いて画像を登録します。"));
  Button15Click();
}

void TForm1::Button2Click() {
  loadslidefile(); // "sldファイル読込"
}

void TForm1::loadslidefile() {
  if (const auto chosen = runopen(OpenDialog1))
    loadslide(*chosen);
}

void TForm1::loadslide(const QString &chosen) {
  lastfile = tonative(chosen);
  readsld(lastfile);
  slidefile = lastfile;
  Edit3->setText(chosen);
  Edit3->setCursorPosition(0);
  showfrom = 1;
  showto = 1;
  manualfrom = 1;
}

void TForm1::Button6Click() {
  bringup(Form7); // "保存"
}

void TForm1::Button14Click() {
  bringup(Form2); // "一覧"
}

void TForm1::Button1Click() {
  startshow(); // "スライドショー"
}

void TForm1::startshow() {
  // The range dialog is made anew for each show; it starts the show.
  if (hasshowpicture(gfile))
    bringup(new TForm5);
}

void TForm1::Button16Click() {
  startmanualshow(); // "１コマ"
}

void TForm1::startmanualshow() {
  if (hasshowpicture(gfile))
    Form4->open();
}

void TForm1::registerpictures(bool insert, const QStringList &chosen) {
  const auto paths = registrablepaths(chosen);
  if (paths.empty())
    return;
  curframe =
      insert ? insertframes(gfile, curframe, paths) : overwriteframes(gfile, curframe, paths);
  viewframe(curframe);
}

void TForm1::Button15Click() {
  batchoverwrite(); // "画像一括上書"
}

void TForm1::batchoverwrite() {
  if (const auto chosen = runopenpictures(OpenPictureDialog2))
    registerpictures(false, *chosen);
}

void TForm1::Button12Click() {
  batchinsert(); // "画像一括挿入"
}

void TForm1::batchinsert() {
  if (const auto chosen = runopenpictures(OpenPictureDialog2))
    registerpictures(true, *chosen);
}
