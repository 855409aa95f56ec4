// The editor's commands: caption, interval, sounds, colour, endless play,
// deleting a frame, a new table, loading a file, and opening the other windows.
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>

#include "core/sld0.h"
#include "core/strtoint.h"
#include "core/tableops.h"
#include "forms/forms.h"
#include "forms/registration.h"
#include "forms/showwindow.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "forms/sld4.h"
#include "forms/sld5.h"
#include "forms/sld7.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/pictureload.h"
#include "platform/sjiscodec.h"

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

// Stepped in a wider type: the largest and smallest numbers the conversion
// takes then give 1000 and 1, as any number beyond the bounds does.
void TForm1::SpinButton2UpClick() {
  const std::int64_t n = strtoint(current(curframe).interval, ArgText::cp932);
  setinterval(static_cast<int>(std::min<std::int64_t>(n + 1, 1000)));
}

void TForm1::SpinButton2DownClick() {
  const std::int64_t n = strtoint(current(curframe).interval, ArgText::cp932);
  setinterval(static_cast<int>(std::max<std::int64_t>(n - 1, 1)));
}

void TForm1::Button17Click() {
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
  const auto sound = choosesound();
  if (!sound)
    return;
  current(curframe).sound = sound->second;
  Edit4->setText(sound->first);
  viewframe(curframe);
}

void TForm1::Button9Click() {
  current(curframe).sound.clear();
  Edit4->clear();
  viewframe(curframe);
}

void TForm1::Button10Click() {
  const auto sound = choosesound();
  if (!sound)
    return;
  gfile[0].sound = sound->second;
  Edit7->setText(sound->first);
}

void TForm1::Button13Click() {
  if (!dialogs().confirm(QStringLiteral("メインＢＧＭを削除しますか")))
    return;
  gfile[0].sound.clear();
  Edit7->clear();
}

void TForm1::Button11Click() {
  if (!ColorDialog1.execute())
    return;
  const QColor c = ColorDialog1.color;
  bgcolor = (c.blue() << 16) | (c.green() << 8) | c.red();
}

void TForm1::Button7Click() {
  deleteframe(gfile, curframe);
  // Shown directly: a movie frame gets no avi.bmp here, and Edit3 and
  // editframe stay as they are.
  const gfileb &frame = current(curframe);
  Image1->setpicture(
      loadpicture(frame.image.empty() ? homedir + "mascot.bmp" : nativename(frame.image)));
  Edit1->setText(fromcp932(frame.image));
  Edit2->setText(fromcp932(frame.comment));
  Edit4->setText(fromcp932(frame.sound));
  Edit5->setText(QString::number(curframe));
  Edit6->setText(fromcp932(frame.interval));
}

void TForm1::Button5Click() {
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
  showwindow(Form7);
}

void TForm1::Button14Click() {
  showwindow(Form2);
}

void TForm1::Button1Click() {
  // The range dialog is made anew for each show; it starts the show.
  if (hasshowpicture(gfile))
    showwindow(new TForm5);
}

void TForm1::Button16Click() {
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
  if (const auto chosen = runopenpictures(OpenPictureDialog2))
    registerpictures(false, *chosen);
}

void TForm1::Button12Click() {
  if (const auto chosen = runopenpictures(OpenPictureDialog2))
    registerpictures(true, *chosen);
}
