// The slide list window: its controls, creation, showing and activation.
#include "forms/sld2.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "forms/batchregistration.h"
#include "forms/connect.h"
#include "platform/dialogs/guard.h"
#include "platform/picture/cache/thumbnailcache.h"
#include "platform/text/fieldvalidator.h"
#include "platform/widgets/filedrop.h"
#include "platform/widgets/formstyle.h"
#include "platform/widgets/picturebox.h"

namespace {
// Thumbnails kept: some 60 pages of pictures at the box's size.
constexpr std::size_t thumbnailbudget = 48u << 20;

// The order has to match ListAction: an item's index becomes its button id, then dblaction, and
// runaction casts that back to the enum. A new action needs its place in both and a higher count
// in createpanel's loop.
const char *const actionnames[] = {"このコマの作成画面へ",
                                   "ここから一括登録（上書）",
                                   "ここから一括登録（挿入）",
                                   "この１コマを削除",
                                   "コマ移動",
                                   "コマ交換",
                                   "クリップボードへコピー",
                                   "実寸表示",
                                   "抽出（新ファイルに書き出し）"};
} // namespace

// The order matters. Controls get their first values before any handler is connected, so setting
// the scroll bar fills no page, and FormCreate needs both the controls and the radio items.
TForm2::TForm2(QWidget *parent) : ActivatedForm(parent) {
  setWindowTitle(QStringLiteral("スライド一覧"));
  setFont(formfont(15));
  // 695×567 outside a classic frame.
  move(6, 5);
  resize(687, 533);
  // Thumbnails are kept at the largest box's size in device pixels.
  thumbnails_ =
      std::make_unique<ThumbnailCache>(QSize(201, 151) * devicePixelRatio(), thumbnailbudget);
  createcontrols();
  connecthandlers();
  FormCreate();
}

// Defined here because the header only declares ThumbnailCache, and the unique_ptr needs the
// complete type to delete it.
TForm2::~TForm2() = default;

void TForm2::createcontrols() {
  const int lefts[] = {20, 230, 440};
  for (int k = 0; k < listslots; ++k) {
    const int x = lefts[k % listrow], top = k < listrow ? 10 : 220;
    const bool large = k < 2; // the first two boxes are a pixel larger
    Images[k] = place<PictureBox>(this, x, top, large ? 201 : 200, large ? 151 : 150);
    Images[k]->setstretch(true);
    Images[k]->setkeepshape(true); // a portrait photo is not squeezed to the box
    Images[k]->setAccessibleName(QStringLiteral("コマ %1 の画像").arg(k + 1));
    Numbers[k] = edit(this, x, top + 160, 41, 23, true);
    Numbers[k]->setAccessibleName(QStringLiteral("コマ番号 %1").arg(k + 1));
    Captions[k] = edit(this, x + 50, top + 160, 151, 23, false);
    Captions[k]->setValidator(new FieldValidator(Captions[k], 48, true));
    Captions[k]->setAccessibleName(QStringLiteral("キャプション %1").arg(k + 1));
  }
  ScrollBar1 = place<QScrollBar>(this, 650, 10, 20, 391);
  ScrollBar1->setOrientation(Qt::Vertical);
  ScrollBar1->setRange(1, lastpagetop);
  ScrollBar1->setValue(1);
  ScrollBar1->setSingleStep(listrow);
  ScrollBar1->setPageStep(listslots);
  ScrollBar1->setAccessibleName(QStringLiteral("ページ"));
  createpanel();

  OpenPictureDialog2 = batchpicturedialog();

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1000);
  Timer1->setSingleShot(true);
}

// Edit13 is a child of the window, so it is placed in window coordinates: the bottom radio row
// starts at 410 + 17 + 4 × 20 = 507. It is made after Panel1 and so lies above it.
void TForm2::createpanel() {
  Panel1 = panel(this, 10, 410, 671, 121);
  BitBtn1 = button(Panel1, QStringLiteral("ﾌｧｲﾙ末尾に追加"), 10, 10, 131, 31);
  BitBtn1->setFont(formfont(13, gothic, true));
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  setcolour(BitBtn1, QPalette::ButtonText, QColor(0, 0, 128));
  Label2 = label(Panel1, QStringLiteral("最終ｺﾏ"), 150, 10);
  setcolour(Label2, QPalette::WindowText, QColor(0, 0, 128));
  Edit15 = edit(Panel1, 160, 30, 41, 23, false);
  Edit15->setAccessibleName(QStringLiteral("最終ｺﾏ"));
  Panel2 = panel(Panel1, 10, 60, 71, 51, QColor(255, 255, 0));
  Button3 = button(Panel2, QStringLiteral("戻る"), 10, 10, 51, 31);
  Panel3 = panel(Panel1, 100, 60, 71, 51, QColor(0, 255, 0));
  Button4 = button(Panel3, QStringLiteral("保存"), 10, 10, 51, 31);

  // Two columns: items 0 to 4 on the left, 5 to 8 on the right.
  RadioGroup1 = place<QGroupBox>(Panel1, 210, 0, 451, 121);
  RadioGroup1->setTitle(QStringLiteral("コマのダブルクリックで"));
  RadioItems = new QButtonGroup(this);
  // Item 6, for example, goes to the right column at y = 17 + 1 × 20 = 37.
  for (int i = 0; i < 9; ++i) {
    auto *item =
        place<QRadioButton>(RadioGroup1, i < 5 ? 8 : 226, 17 + (i % 5) * 20, i < 5 ? 210 : 217, 20);
    item->setText(QString::fromUtf8(actionnames[i]));
    // The id is given explicitly, since a button group otherwise hands out negative ids, which
    // could not serve as dblaction.
    RadioItems->addButton(item, i);
  }
  Image7 = place<PictureBox>(Panel1, 610, 70, 31, 31);
  Image7->hide();
  // In the radio group's bottom row, beside "コマ移動".
  Edit13 = edit(this, 386, 505, 131, 23, true);
  Edit13->setAccessibleName(QStringLiteral("移動と交換の状態"));
}

// Handlers run inside a guard because Qt does not support exceptions that leave a slot, and a page
// fill can throw.
void TForm2::connecthandlers() {
  for (int k = 0; k < listslots; ++k) {
    // Only what the user types is stored: a display never rewrites table bytes.
    connect(Captions[k], &QLineEdit::textEdited, this,
            guarded([this, k](const QString &t) { CaptionChange(k, t); }));
    connect(Images[k], &PictureBox::mouseMoved, this, guarded([this, k] { ImageMouseMove(k); }));
    connect(Images[k], &PictureBox::doubleClicked, this, guarded([this, k] { ImageDblClick(k); }));
    Images[k]->installEventFilter(this);
  }
  connecthandler(this, ScrollBar1, &QScrollBar::valueChanged, &TForm2::ScrollBar1Change);
  connecthandler(this, Timer1, &QTimer::timeout, &TForm2::Timer1Timer);
  // Only choosing another item counts: clicking the chosen one again keeps a
  // pending first pick of a move or swap.
  connect(RadioItems, &QButtonGroup::idToggled, this, guarded([this](int id, bool checked) {
            // A change of item signals twice, once for the item switched off and once for the one
            // switched on; only the second is a choice.
            if (checked)
              RadioGroup1Click(id);
          }));
  connecthandler(this, BitBtn1, &QPushButton::clicked, &TForm2::BitBtn1Click);
  connecthandler(this, Button3, &QPushButton::clicked, &TForm2::Button3Click);
  connecthandler(this, Button4, &QPushButton::clicked, &TForm2::Button4Click);
  // QLineEdit has no signal for a double-click, so eventFilter picks it up, together with the
  // Enter key.
  Edit15->installEventFilter(this);
  acceptfiledrops(this, [this](const QStringList &files, bool) { filesdropped(files); });
}

void TForm2::FormCreate() {
  topframe = 1;
  // button() returns null for an id that no item has, so a dblaction outside the list leaves all
  // items unticked.
  if (auto *item = RadioItems->button(dblaction)) {
    // Unblocked, the tick would reach chooseaction, which for a move or swap sets pickstate to
    // Pick::from and writes a prompt into Edit13.
    const QSignalBlocker quiet(RadioItems); // a setting, not a choice
    item->setChecked(true);
  }
  Edit13->clear();
  Edit15->setText(QStringLiteral("0"));
  Timer1->start();
  hint(BitBtn1, "ファイルの最後に画像を一括登録");
  hint(Button3, "作成画面に戻る");
  hint(Button4, "スライドファイルを保存する");
  hint(Edit15, "CR/ﾀﾞﾌﾞﾙｸﾘｯｸでこの番号のコマのある面へ");
  showlast();
}

// The table may have changed since the last showing, so the page is filled again, at the topframe
// it was left on. The last frame's number goes first and is thus up to date even if the fill
// throws.
void TForm2::FormShow() {
  showlast();
  loadpage(topframe);
}

void TForm2::Timer1Timer() {
  Timer1->stop();
  showlast();
}

bool TForm2::eventFilter(QObject *watched, QEvent *e) {
  // A thumbnail's action runs on a left double-click only: a right or
  // middle one must not delete a frame.
  if (e->type() == QEvent::MouseButtonDblClick &&
      std::find(Images.begin(), Images.end(), watched) != Images.end())
    return static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton;
  if (watched == Edit15) {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent *>(e)->key();
      guard([&] { Edit15KeyDown(key); });
    } else if (e->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
      guard([this] { Edit15DblClick(); });
    }
  }
  return QWidget::eventFilter(watched, e);
}
