#include "forms/sld8.h"

#include <QListWidget>
#include <QMouseEvent>
#include <functional>
#include <vector>

#include "core/sld0.h"
#include "core/sldwrite.h"
#include "core/strtoint.h"
#include "platform/dialogs/guard.h"
#include "platform/picture/pictureload.h"
#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/bringup.h"
#include "platform/widgets/formstyle.h"
#include "platform/widgets/picturebox.h"

namespace {
// A list whose mouse-down handler runs after the press has selected the
// item under the pointer. Only the left button selects: a right or middle
// press runs the handler on the selection as it is, so 「選択コマ削除」
// removes the line the user chose.
class ListBox : public QListWidget {
public:
  using QListWidget::QListWidget;
  std::function<void()> mousedown;

protected:
  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton)
      QListWidget::mousePressEvent(event);
    else
      event->accept();
    if (mousedown)
      mousedown();
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton)
      QListWidget::mouseReleaseEvent(event);
    else
      event->accept();
  }
};

// The frame number an item stands for: the number before its first ":".
int framenumber(const QString &item) {
  // Only the first colon counts: "12:C:\pic\a.jpg 『x』" gives 12 although the path has a colon of
  // its own.
  return strtoint(item.section(QLatin1Char(':'), 0, 0).toStdString(), ArgText::utf8);
}
} // namespace

TForm8::TForm8(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("コマ抽出（新ファイルに書き出し）"));
  setFont(formfont(15));
  resize(488, 330);

  auto *list = place<ListBox>(this, 8, 8, 258, 314);
  // The press arrives through a virtual function, not a signal, so the handler is wrapped in guard
  // here; loading the preview can throw, and Qt's event delivery does not support exceptions
  // passing through it.
  list->mousedown = [this] { guard([this] { ListBox1MouseDown(); }); };
  ListBox1 = list;
  ListBox1->setAccessibleName(QStringLiteral("抽出するコマ"));
  Button1 = button(this, QStringLiteral("ファイル書き出し"), 276, 8, 204, 31);
  Button2 = button(this, QStringLiteral("選択コマ削除"), 276, 46, 98, 31);
  Button3 = button(this, QStringLiteral("全クリア"), 382, 46, 98, 31);
  Image1 = place<PictureBox>(this, 278, 90, 201, 151);
  Image1->setstretch(true);
  Image1->setAccessibleName(QStringLiteral("選択コマの画像"));
  // A plain white picture fills the preview until the first frame is shown.
  QImage white(81, 81, QImage::Format_RGB32);
  white.fill(Qt::white);
  Image1->setpicture(white);
  Button4 = button(this, QStringLiteral("一時隠す"), 276, 291, 204, 31);

  SaveDialog1.kind = FileDialog::save;
  SaveDialog1.defaultext = QStringLiteral("sld");
  SaveDialog1.filter = QStringLiteral("sld file(*.sld)|*.sld|all file(*.*)|*.*");
  SaveDialog1.overwriteprompt = true;

  const auto on = [this](QPushButton *sender, void (TForm8::*handler)()) {
    connect(sender, &QPushButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
  };
  on(Button1, &TForm8::Button1Click);
  on(Button2, &TForm8::Button2Click);
  on(Button3, &TForm8::Button3Click);
  on(Button4, &TForm8::Button4Click);
}

void TForm8::preview(int n) {
  Image1->setpicture(loadpicture(materialfile(gfile.at(static_cast<std::size_t>(n)).image)));
}

void TForm8::addframe(int n) {
  const gfileb &frame = gfile.at(static_cast<std::size_t>(n));
  // 『 and 』 in Shift-JIS; the line is a label frozen at the time of adding.
  const std::string line =
      std::to_string(n) + ":" + frame.image + " \x81\x77" + frame.comment + "\x81\x78";
  ListBox1->addItem(fromcp932(line));
  preview(n);
  bringup(this);
}

void TForm8::ListBox1MouseDown() {
  const auto selected = ListBox1->selectedItems();
  // With nothing selected the last preview stays.
  if (selected.isEmpty())
    return;
  const QString text = selected.first()->text();
  if (text.contains(QLatin1Char(':')))
    preview(framenumber(text));
}

void TForm8::Button1Click() {
  writeframes(); // "ファイル書き出し"
}

void TForm8::writeframes() {
  const auto chosen = runsave(SaveDialog1);
  if (!chosen)
    return;
  std::vector<int> frames;
  // Top to bottom, so the order of the lines becomes the order of the frame numbers handed to the
  // writer.
  for (int i = 0; i < ListBox1->count(); ++i)
    frames.push_back(framenumber(ListBox1->item(i)->text()));
  writeextract(gfile, tonative(*chosen), frames);
}

void TForm8::Button2Click() {
  removeselected(); // "選択コマ削除"
}

void TForm8::removeselected() {
  const auto selected = ListBox1->selectedItems();
  if (selected.isEmpty())
    return;
  // takeItem only detaches the item and passes its ownership to the caller, so it has to be
  // deleted here.
  delete ListBox1->takeItem(ListBox1->row(selected.first()));
  // Qt would select the neighbour; no line stays selected, so another press
  // removes nothing.
  ListBox1->setCurrentItem(nullptr);
  // Qt keeps the current item and the selection apart, and removeselected goes by the selection.
  ListBox1->clearSelection();
}

void TForm8::Button3Click() {
  ListBox1->clear(); // "全クリア"
}

void TForm8::Button4Click() {
  // The lines are kept, and the next addframe brings the window back with them.
  hide(); // "一時隠す"
}
