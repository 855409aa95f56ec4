/*
 * Builds the editor window, wires its controls to their handlers and gives the editor its starting
 * state from the settings file. The constructor runs the stages in order: createcontrols makes the
 * widgets, connecthandlers needs their pointers, and FormCreate fills some of them and resets the
 * slide table. From then on user actions arrive by three ways: widget signals, the event filter on
 * Edit5 and Panel1, and the window's own mouse events. The handlers share curframe and the global
 * table gfile, so both must be valid before the first event comes in.
 */
#include "forms/sld1.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/ownfiles.h"
#include "core/settings.h"
#include "core/sld0.h"
#include "forms/batchregistration.h"
#include "forms/connect.h"
#include "platform/dialogs/guard.h"
#include "platform/system/appsetup.h"
#include "platform/system/workingfolder.h"
#include "platform/text/fieldvalidator.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/filedrop.h"
#include "platform/widgets/formstyle.h"
#include "platform/widgets/helpicon.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/spinbutton.h"
#include "platform/widgets/windowkeys.h"

namespace {
// A plain box frame is drawn in the palette's WindowText colour, so black there gives the outline.
// The white Window colour shows only because autoFillBackground is on; a child widget otherwise
// lets its parent's background through.
QFrame *shape(QWidget *parent, int x, int y, int w, int h) {
  auto *s = place<QFrame>(parent, x, y, w, h);
  s->setFrameStyle(QFrame::Box | QFrame::Plain);
  s->setLineWidth(1);
  QPalette pal = s->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  s->setPalette(pal);
  s->setAutoFillBackground(true);
  return s;
}

// Edit4 carries its hint but never shows it.
class SwallowHint : public QObject {
public:
  using QObject::QObject;
  // Returning true ends the tooltip event before Edit4 handles it; every other event gets false
  // and goes on as usual.
  bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::ToolTip; }
};
} // namespace

// FormCreate comes last because it writes to Edit3 and Edit7 and sets hints on the controls, which
// createcontrols must have made by then.
TForm1::TForm1(QWidget *parent) : ActivatedForm(parent) {
  setWindowTitle(QStringLiteral("Quillane  スライドショーファイル作成　Ver 1.88 M"));
  setFont(formfont(15));
  // 803×607 outside a classic frame: the designed layout's client area.
  move(2, 2);
  resize(795, 573);
  // Without tracking, Qt reports moves over the window only while a button is held, and
  // FormMouseMove would miss a pointer that merely passes.
  setMouseTracking(true);
  // Started ahead of createcontrols so that the decoding overlaps with the building of the window.
  decodefirstpicture();
  createcontrols();
  connecthandlers();
  FormCreate();
}

// Positions are relative to the parent given, so a control inside a panel moves with it. Of
// siblings, the one made later lies on top, which makes the order of creation matter wherever two
// overlap.
void TForm1::createcontrols() {
  // Top bar.
  Button2 = button(this, QStringLiteral("sldファイル読込"), 0, 0, 111, 21);
  // The last argument is true for the fields that only display, and false for Edit2 and Edit5,
  // which are typed into.
  Edit3 = edit(this, 110, 0, 151, 23, true);
  Button11 = button(this, QStringLiteral("背景色"), 270, 0, 51, 21);
  CheckBox1 = place<QCheckBox>(this, 330, 0, 121, 21);
  CheckBox1->setText(QStringLiteral("エンドレス描画"));
  Button13 = button(this, QStringLiteral("BGM削除"), 450, 0, 71, 21);
  Button10 = button(this, QStringLiteral("ﾒｲﾝBGM設定"), 530, 0, 101, 21);
  Edit7 = edit(this, 630, 0, 141, 23, true);
  // At this size the box ends at 30 + 351 = 381, nine pixels above the control panel's top at 390.
  Image1 = place<PictureBox>(this, 20, 30, 750, 351);

  // The control panel, above the picture so that a whole picture goes under it.
  Panel1 = panel(this, 0, 390, 791, 181);
  // Shape1 covers x 0 to 321 behind Button1, Button16, Button5 and Button6; Shape2 covers 330 to
  // 651 behind Button12, Button15 and Button7. The buttons are children of Panel1, not of the
  // frames, so moving a frame does not take its buttons along.
  Shape1 = shape(Panel1, 0, 120, 321, 51);
  Shape2 = shape(Panel1, 330, 120, 321, 51);
  Label3 = label(Panel1, QStringLiteral("画像ﾌｧｲﾙ名"), 10, 6);
  Edit1 = edit(Panel1, 100, 6, 241, 23, true);
  Label4 = label(Panel1, QStringLiteral("コメント→"), 280, 36);
  Edit2 = edit(Panel1, 350, 8, 421, 41, false);
  Edit2->setFont(formfont(33, gothic, true));
  // 48 agrees with the hint on Edit2: 24 full-width characters at two bytes each in CP932. The
  // field owns the validator and deletes it.
  Edit2->setValidator(new FieldValidator(Edit2, 48, true));
  Label1 = label(Panel1, QStringLiteral("コマ番号"), 10, 46);
  Edit5 = edit(Panel1, 10, 73, 61, 26, false);
  Edit5->setFont(formfont(18));
  SpinButton1 = place<SpinButton>(Panel1, 70, 60, 19, 41);

  Panel2 = panel(Panel1, 100, 40, 151, 71, QColor(0, 255, 0));
  // A press on the green panel's background stops here. Passed on to Panel1, it would reach the
  // event filter and be taken for the start of a drag.
  Panel2->setAttribute(Qt::WA_NoMousePropagation);
  Label6 = label(Panel2, QStringLiteral("表示間隔"), 10, 10);
  Label2 = label(Panel2, QStringLiteral("秒"), 100, 10);
  // Edit6 sits at 33 inside Panel2, which is 40 + 33 = 73 in Panel1, level with Edit5. SpinButton2
  // lines up with SpinButton1 in the same way, 40 + 20 = 60.
  Edit6 = edit(Panel2, 80, 33, 41, 26, true);
  Edit6->setFont(formfont(18));
  SpinButton2 = place<SpinButton>(Panel2, 123, 20, 18, 41);
  Button17 = button(Panel2, QStringLiteral("一括変更"), 10, 40, 61, 21);

  Button9 = button(Panel1, QStringLiteral("サウンド削除"), 260, 70, 91, 31);
  Button8 = button(Panel1, QStringLiteral("サウンド選択→"), 360, 70, 111, 31);
  Edit4 = edit(Panel1, 480, 66, 231, 23, true);
  // The filter is a child of Edit4, so it lives exactly as long as the field it watches.
  Edit4->installEventFilter(new SwallowHint(Edit4));

  Panel3 = panel(Panel1, 730, 60, 61, 61, QColor(255, 255, 0));
  // As with Panel2, a press beside the button must not begin a drag of the control panel.
  Panel3->setAttribute(Qt::WA_NoMousePropagation);
  Button14 = button(Panel3, QStringLiteral("一覧"), 5, 10, 46, 41);
  QPalette blue = Button14->palette();
  blue.setColor(QPalette::ButtonText, Qt::blue);
  Button14->setPalette(blue);

  Button3 = button(Panel1, QStringLiteral("全画"), 660, 100, 61, 31);
  Button1 = button(Panel1, QStringLiteral("スライドショー"), 10, 130, 101, 31);
  Button16 = button(Panel1, QStringLiteral("１コマ"), 120, 130, 41, 31);
  Button5 = button(Panel1, QStringLiteral("新規作成"), 170, 130, 71, 31);
  Button6 = button(Panel1, QStringLiteral("保存"), 250, 130, 61, 31);
  Button12 = button(Panel1, QStringLiteral("画像一括挿入"), 340, 130, 111, 31);
  Button15 = button(Panel1, QStringLiteral("画像一括上書"), 460, 130, 101, 31);
  Button7 = button(Panel1, QStringLiteral("画像削除"), 570, 130, 71, 31);
  Button4 = button(Panel1, QStringLiteral("おしまい"), 660, 140, 61, 31);
  SpeedButton1 = place<QToolButton>(Panel1, 730, 120, 61, 51);
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setIcon(helpicon());
  SpeedButton1->setIconSize(QSize(40, 40));
  // The button has an icon and no text, so this name is all a screen reader has to speak.
  SpeedButton1->setAccessibleName(QStringLiteral("ヘルプ"));

  // The buttons are drawn over the two frames.
  Shape1->lower();
  Shape2->lower();
  // A drag starts from the panel itself: a press on its labels and frames
  // is theirs, not passed on to the panel.
  const auto drawn = {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label3),
                      static_cast<QWidget *>(Label4), static_cast<QWidget *>(Shape1),
                      static_cast<QWidget *>(Shape2)};
  // Without this an unhandled press on a label or frame would travel up to Panel1 and the filter
  // would treat it as a drag.
  for (QWidget *part : drawn)
    part->setAttribute(Qt::WA_NoMousePropagation);
  // The hand on the panel and the parts drawn on it, not on its controls.
  handonsurface(Panel1, drawn);

  // Dialog components.
  // Each offers its default name until a file is chosen in it.
  OpenDialog1.filter = QStringLiteral("スライドファイル(:.sld)|*.sld");
  OpenDialog1.lastname = QStringLiteral("*.sld");
  // This one dialog serves both the frame's sound and the main music, which reach it through
  // choosesound; a change to its filter affects both commands.
  OpenDialog2.filter = QStringLiteral("BGM|*.wav;*.mid;*.mp3|AVI|*.avi|ALL|*.*");
  OpenDialog2.lastname = QStringLiteral("*.wav;*.mid;*.mp3");
  OpenPictureDialog2 = batchpicturedialog();

  // The timer is started before its handler is connected and before FormCreate sets autoload. That
  // works because a timeout is delivered only by the event loop, not in the middle of this
  // construction.
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  Timer1->setSingleShot(true);
  Timer1->start();
}

// Must run once only, after createcontrols: a second call would connect the signals again and run
// handlers twice for one click.
void TForm1::connecthandlers() {
  connecthandler(this, Button4, &QPushButton::clicked, &TForm1::Button4Click);
  connecthandler(this, SpeedButton1, &QToolButton::clicked, &TForm1::SpeedButton1Click);
  connecthandler(this, SpinButton1, &SpinButton::upClick, &TForm1::SpinButton1UpClick);
  connecthandler(this, SpinButton1, &SpinButton::downClick, &TForm1::SpinButton1DownClick);
  connecthandler(this, Button3, &QPushButton::clicked, &TForm1::Button3Click);
  connecthandler(this, Image1, &PictureBox::doubleClicked, &TForm1::Image1DblClick);
  connecthandler(this, CheckBox1, &QCheckBox::toggled, &TForm1::CheckBox1Click);
  connecthandler(this, Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
  connecthandler(this, SpinButton2, &SpinButton::upClick, &TForm1::SpinButton2UpClick);
  connecthandler(this, SpinButton2, &SpinButton::downClick, &TForm1::SpinButton2DownClick);
  connecthandler(this, Button17, &QPushButton::clicked, &TForm1::Button17Click);
  connecthandler(this, Button8, &QPushButton::clicked, &TForm1::Button8Click);
  connecthandler(this, Button9, &QPushButton::clicked, &TForm1::Button9Click);
  connecthandler(this, Button10, &QPushButton::clicked, &TForm1::Button10Click);
  connecthandler(this, Button13, &QPushButton::clicked, &TForm1::Button13Click);
  connecthandler(this, Button11, &QPushButton::clicked, &TForm1::Button11Click);
  connecthandler(this, Button7, &QPushButton::clicked, &TForm1::Button7Click);
  connecthandler(this, Button5, &QPushButton::clicked, &TForm1::Button5Click);
  connecthandler(this, Button2, &QPushButton::clicked, &TForm1::Button2Click);
  connecthandler(this, Button6, &QPushButton::clicked, &TForm1::Button6Click);
  connecthandler(this, Button14, &QPushButton::clicked, &TForm1::Button14Click);
  connecthandler(this, Button1, &QPushButton::clicked, &TForm1::Button1Click);
  connecthandler(this, Button16, &QPushButton::clicked, &TForm1::Button16Click);
  connecthandler(this, Button12, &QPushButton::clicked, &TForm1::Button12Click);
  connecthandler(this, Button15, &QPushButton::clicked, &TForm1::Button15Click);
  // Only what the user types is stored: a display never rewrites table bytes.
  connect(Edit2, &QLineEdit::textEdited, this,
          guarded([this](const QString &t) { Edit2Change(t); }));
  connect(Edit4, &QLineEdit::textEdited, this,
          guarded([this](const QString &t) { Edit4Change(t); }));
  connect(Image1, &PictureBox::mouseMoved, this,
          guarded([this](QPoint at) { Image1MouseMove(at); }));
  // These two have no signals for what is needed here, a key press or double-click in the field
  // and the raw mouse events of the panel, so eventFilter picks them out.
  Edit5->installEventFilter(this);
  Panel1->installEventFilter(this);
  // F1 runs the same handler as a click on the help icon.
  bindkeys(this, {Qt::Key_F1}, [this] { SpeedButton1Click(); });
  acceptfiledrops(this,
                  [this](const QStringList &files, bool shift) { filesdropped(files, shift); });
}

// Edit4 gets a hint like the others, although its SwallowHint filter keeps the tooltip from
// appearing.
void TForm1::sethints() {
  hint(Button2, "既存のスライドファイル読込");
  hint(Edit3, "現在のスライドファイル名");
  hint(Button11, "スライドショーの背景色指定");
  hint(CheckBox1, "チェックでエンドレス再生");
  hint(Button13, "ﾒｲﾝＢＧＭファイル削除");
  hint(Button10, "全編を通してのＢＧＭ指定");
  hint(Edit7, "現在のﾒｲﾝＢＧＭファイル名");
  hint(Edit1, "現在のコマの画像ファイル名");
  hint(Edit2, "コマと共に表示するキャプション。全角２４文字直接入力");
  hint(Edit5, "数値を入れてCRでジャンプ。ダブルクリックで最終コマへ");
  hint(Edit6, "右のボタンで現在のコマの表示間隔設定");
  hint(Button17, "登録後に一括変更");
  hint(Button9, "現在のコマのＢＧＭ削除");
  hint(Button8, "現在のコマのＢＧＭ指定/ＡＶＩ指定");
  hint(Edit4, "現在のコマのＢＧＭ");
  hint(Button14, "スライド一覧表示");
  hint(Button3, "上の画像のｽﾄﾚｯﾁﾄｸﾞﾙ。画像ﾀﾞﾌﾞﾙｸﾘｯｸでｺﾝﾄﾛｰﾙ表示ﾄｸﾞﾙ");
  hint(Button1, "スライドショー開始");
  hint(Button16, "手動表示のスライドショー開始");
  hint(Button5, "スライドショーファイル初期化");
  hint(Button6, "スライドショーファイル保存");
  hint(Button12, "現在の位置に画像一括挿入登録");
  hint(Button15, "現在の位置に画像一括上書登録");
  hint(Button7, "現在のコマ削除");
  hint(Button4, "プログラム終了");
  hint(SpeedButton1, "ヘルプ");
  // Controls with a caption are spoken by it; the rest by what they show.
  Image1->setAccessibleName(QStringLiteral("現在のコマの画像"));
  SpinButton1->setAccessibleName(QStringLiteral("コマ番号"));
  SpinButton2->setAccessibleName(QStringLiteral("表示間隔"));
  Panel1->setAccessibleName(QStringLiteral("コントロールパネル"));
}

// The order matters: homedir is needed to find the settings file, and the settings supply
// lastfile, which goes on into slidefile, Edit3 and autoload. Here the table is only reset; the
// named slide file itself is not read.
void TForm1::FormCreate() {
  homedir = workingfolder();
  // The lambda hands readsettings the conversion to native file names. lastfile is kept in that
  // form, which is why fromnative is applied before it is shown.
  const Settings settings = readsettings(
      homedir + settingsini, [](const std::string &bytes) { return nativename(bytes); });
  lastfile = settings.slidefilename;
  bgcolor = settings.color;
  fitpictures = settings.fitpictures;
  showtransition = settings.transition;
  // The two names are kept equal, as loadslide does after loading a file.
  slidefile = lastfile;
  // The second argument is the interval in seconds, as text; newtable passes the user's answer
  // here and offers the same 3 as its default.
  resettable(gfile, "3");
  // Frames count from 1, since entry 0 of the table holds the main music.
  curframe = 1;
  Edit3->setText(fromnative(lastfile));
  editframe = 1;
  Edit7->clear();
  dblaction = 0;
  // The ranges for the shows start again at frame 1, as they do in loadslide whenever another
  // slide file is loaded.
  showfrom = 1;
  showto = 1;
  manualfrom = 1;
  lastframe = 999;
  paneldrag.clear();
  panelhidden = false;
  ::sethints(*qApp, 100);
  // This is the member, which hides the free function of the same name; the call above therefore
  // needs its leading colons.
  sethints();
  // With no slide file named in the settings this stays false and the editor keeps the freshly
  // reset table.
  autoload = !lastfile.empty();
}

// Returning true consumes an event, and false lets the watched widget handle it. Edit5 is only
// listened to, while the panel's presses, moves and releases are consumed.
bool TForm1::eventFilter(QObject *watched, QEvent *e) {
  if (watched == Edit5) {
    // The key is not consumed: Edit5 still receives it afterwards, so digits and cursor keys work
    // as in an ordinary field.
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent *>(e)->key();
      guard([&] { Edit5KeyDown(key); });
    } else if (e->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
      guard([this] { Edit5DblClick(); });
    }
  } else if (watched == Panel1) {
    // The panel's mouse events are its own: they must not reach the window
    // behind it, whose moves and double-clicks mean something else.
    const auto at = [e] { return static_cast<QMouseEvent *>(e)->position().toPoint(); };
    // The cast inside at() is valid only for mouse events, so it is called within these cases and
    // not before the switch.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a double-click as this event instead of a press, so a drag
    // begun with that press would be missed without it.
    case QEvent::MouseButtonDblClick:
      guard([&] { Panel1MouseDown(at()); });
      return true;
    case QEvent::MouseMove:
      guard([&] { Panel1MouseMove(at()); });
      return true;
    case QEvent::MouseButtonRelease:
      guard([this] { Panel1MouseUp(); });
      return true;
    default:
      break;
    }
  }
  // Whatever was not consumed above gets false from the base class and goes on to the watched
  // widget.
  return QWidget::eventFilter(watched, e);
}

// A left double-click on the window beside the picture does the same as one on Image1, which
// reports its own through a signal. Double-clicks on Panel1 do not get here because the filter
// consumes them.
void TForm1::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton)
    guard([this] { Image1DblClick(); });
}

// The point is in the window's coordinates, unlike the one Panel1MouseMove gets, which is relative
// to the panel.
void TForm1::mouseMoveEvent(QMouseEvent *e) {
  const QPoint at = e->position().toPoint();
  guard([&] { FormMouseMove(at); });
}
