#include "forms/sld5.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "core/show/transition.h"
#include "core/sld0.h"
#include "forms/connect.h"
#include "forms/exportdialog.h"
#include "forms/forms.h"
#include "forms/showscreen.h"
#include "forms/sld3.h"
#include "platform/dialogs/guard.h"
#include "platform/widgets/bringup.h"
#include "platform/widgets/formstyle.h"
#include "platform/widgets/spinedit.h"

namespace {
QLabel *label(QWidget *parent, const char *text, QRect at, int pixels) {
  auto *l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(at);
  l->setFont(formfont(pixels, pgothic, true));
  setcolour(l, QPalette::WindowText, Qt::white);
  return l;
}

SpinEdit *spinedit(QWidget *parent, QRect at, const char *name) {
  auto *s = new SpinEdit(1, 999, parent);
  s->setGeometry(at);
  s->edit()->setFont(formfont(23, gothic, true));
  setcolour(s->edit(), QPalette::Text, QColor(0, 0, 128));
  s->edit()->setAccessibleName(QString::fromUtf8(name));
  return s;
}
} // namespace

TForm5::TForm5(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("スライドショー上映範囲指定"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(399, 258);
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(formfont(15, pgothic, false));
  setAutoFillBackground(true);
  setcolour(this, QPalette::Window, QColor(128, 128, 0)); // olive
  setcolour(this, QPalette::WindowText, Qt::white);

  Label2 = label(this, "開始コマ番号", {10, 40, 133, 22}, 22);
  SpinEdit1 = spinedit(this, {140, 30, 111, 29}, "開始コマ番号");
  Label3 = label(this, "終了コマ番号", {10, 120, 133, 22}, 22);
  SpinEdit2 = spinedit(this, {140, 110, 111, 29}, "終了コマ番号");
  Label1 = label(this, "最終コマ番号", {270, 70, 93, 15}, 15);
  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(290, 90, 61, 23);
  Edit1->setReadOnly(true);
  Edit1->setFont(formfont(18, pgothic, false));
  Edit1->setAccessibleName(QStringLiteral("最終コマ番号"));
  Button1 = new QPushButton(QStringLiteral("上の設定で上映へ"), this);
  Button1->setGeometry(70, 180, 151, 51);
  Button1->setFont(formfont(17, pgothic, true));
  captioncolour(Button1, Qt::blue);
  Button2 = new QPushButton(QStringLiteral("全コマ上映へ"), this);
  Button2->setGeometry(270, 180, 111, 51);
  Button2->setFont(formfont(17, pgothic, true));
  captioncolour(Button2, Qt::white); // vanishes on the face: the button text
  // Below the range, where the dialog has room: whether pictures larger than
  // the screen are shrunk to fit it (every show and the editor follow it).
  CheckBox1 = new QCheckBox(QStringLiteral("大きい画像は画面に合わせて縮小"), this);
  CheckBox1->setGeometry(10, 150, 255, 22);
  CheckBox1->setFont(formfont(15, pgothic, true));
  setcolour(CheckBox1, QPalette::WindowText, Qt::white);
  connecthandler(this, CheckBox1, &QCheckBox::clicked, &TForm5::CheckBox1Click);
  // Our own: the chosen range written as a video, in the free room right of
  // the last frame's spin edit.
  Button3 = new QPushButton(QStringLiteral("動画に書き出し"), this);
  Button3->setGeometry(270, 128, 111, 40);
  Button3->setFont(formfont(14, pgothic, true));
  connecthandler(this, Button3, &QPushButton::clicked, &TForm5::Button3Click);
  // Our own: the screen to show on, in the free room above the last frame's
  // number, when there is more than one.
  Label4 = label(this, "上映する画面", {270, 8, 111, 15}, 15);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setGeometry(270, 26, 111, 24);
  ComboBox1->setFont(formfont(14, pgothic, false));
  ComboBox1->setAccessibleName(QStringLiteral("上映する画面"));
  connect(ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
  // Our own: the effect at a frame change, in the free room between the
  // two spin edits, in the order of Transition.
  Label5 = label(this, "切り替え効果", {10, 76, 120, 18}, 15);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setGeometry(140, 72, 125, 26);
  ComboBox2->setFont(formfont(14, pgothic, false));
  ComboBox2->setAccessibleName(QStringLiteral("切り替え効果"));
  for (const char *name : {"タイル（標準）", "クロスフェード", "ケン・バーンズ"})
    ComboBox2->addItem(QString::fromUtf8(name));
  connect(ComboBox2, &QComboBox::activated, this, guarded([this] { ComboBox2Change(); }));
  connecthandler(this, Button1, &QPushButton::clicked, &TForm5::Button1Click);
  connecthandler(this, Button2, &QPushButton::clicked, &TForm5::Button2Click);
  FormCreate();
}

void TForm5::FormCreate() {
  // Frames with only a caption do not count; a frame with only a sound does.
  // The editor opens this dialog only when some frame has a picture.
  lastframe = std::max(showlastframe(gfile), 1);
  Edit1->setText(QString::number(lastframe));
  SpinEdit1->setvalue(showfrom);
  SpinEdit2->setvalue(showto);
  CheckBox1->setChecked(fitpictures);
  ComboBox2->setCurrentIndex(static_cast<int>(showtransition));
  listscreens();
}

void TForm5::listscreens() {
  const QList<QScreen *> screens = QGuiApplication::screens();
  const QScreen *current = showscreen();
  for (qsizetype i = 0; i < screens.size(); ++i) {
    const QScreen *screen = screens[i];
    const QSize size = screen->size();
    ComboBox1->addItem(QStringLiteral("%1: %2").arg(i + 1).arg(screen->name()), screen->name());
    ComboBox1->setItemData(
        i, QStringLiteral("%1 (%2×%3)").arg(screen->name()).arg(size.width()).arg(size.height()),
        Qt::ToolTipRole);
    if (screen == current)
      ComboBox1->setCurrentIndex(static_cast<int>(i));
  }
  // The names can be longer than the box: the list opens as wide as they need.
  ComboBox1->view()->setMinimumWidth(ComboBox1->view()->sizeHintForColumn(0) + 8);
  const bool several = screens.size() > 1;
  Label4->setVisible(several);
  ComboBox1->setVisible(several);
}

void TForm5::ComboBox1Change() {
  chosenscreen = ComboBox1->currentData().toString();
}

void TForm5::ComboBox2Change() {
  showtransition = static_cast<Transition>(std::clamp(ComboBox2->currentIndex(), 0, 2));
}

void TForm5::CheckBox1Click() {
  fitpictures = CheckBox1->isChecked();
}

void TForm5::Button1Click() {
  showrange(); // "上の設定で上映へ"
}

void TForm5::showrange() {
  showfrom = std::clamp(SpinEdit1->value(), 1, lastframe);
  showto = std::clamp(SpinEdit2->value(), 1, lastframe);
  toshow();
}

void TForm5::Button3Click() {
  exportrange(); // "動画に書き出し"
}

void TForm5::exportrange() {
  exportshowvideo(this, std::clamp(SpinEdit1->value(), 1, lastframe),
                  std::clamp(SpinEdit2->value(), 1, lastframe));
}

void TForm5::Button2Click() {
  showall(); // "全コマ上映へ"
}

void TForm5::showall() {
  showfrom = 1;
  showto = lastframe;
  toshow();
}

void TForm5::toshow() {
  close();
  placeonshowscreen(Form3);
  bringup(Form3);
}
