// The editor, the program's main window: start-up, the settings file, the
// current frame's view and navigation.
#pragma once

#include "platform/widgets/activatedform.h"
#include "platform/widgets/paneldrag.h"
#include <optional>
#include <string>
#include <utility>

#include "platform/dialogs/dialogs.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct gfileb;
class QToolButton;
class PictureBox;
class SpinButton;

class TForm1 : public ActivatedForm {
  Q_OBJECT

public:
  explicit TForm1(QWidget *parent = nullptr);

  // Displays frame n (always curframe) in every field and the picture box.
  void viewframe(int n);
  // Loads a slide file (native name) into the table and the window.
  void readsld(const std::string &path);
  // A slide file named at start (the desktop opening it): loaded by the
  // start-up load instead of the settings file's, and then the settings
  // file's slide file; its folder becomes current.
  void openatstart(const QString &path);

  // Top bar.
  QPushButton *Button2;  // "sldファイル読込": load a slide file
  QLineEdit *Edit3;      // the slide file's name
  QPushButton *Button11; // "背景色": the shows' background colour
  QCheckBox *CheckBox1;  // "エンドレス描画": the endless flag
  QPushButton *Button13; // "BGM削除": remove the main music
  QPushButton *Button10; // "ﾒｲﾝBGM設定": choose the main music
  QLineEdit *Edit7;      // the main music's file name
  PictureBox *Image1;    // the current frame's picture
  // Control panel and what it holds.
  QFrame *Panel1;            // the control panel, dragged about by its background
  QFrame *Shape1, *Shape2;   // the frames drawn round the bottom rows of buttons
  QLabel *Label3;            // "画像ﾌｧｲﾙ名"
  QLineEdit *Edit1;          // the current frame's picture file
  QLabel *Label4;            // "コメント→"
  QLineEdit *Edit2;          // the current frame's caption
  QLabel *Label1;            // "コマ番号"
  QLineEdit *Edit5;          // the current frame's number
  SpinButton *SpinButton1;   // steps the current frame
  QFrame *Panel2;            // the green interval panel
  QLabel *Label6, *Label2;   // "表示間隔", "秒"
  QLineEdit *Edit6;          // the current frame's interval in seconds
  SpinButton *SpinButton2;   // steps the interval
  QPushButton *Button17;     // "一括変更": one interval for every frame
  QPushButton *Button9;      // "サウンド削除": remove the frame's sound
  QPushButton *Button8;      // "サウンド選択→": choose the frame's sound
  QLineEdit *Edit4;          // the current frame's sound file
  QFrame *Panel3;            // the yellow panel round "一覧"
  QPushButton *Button14;     // "一覧": the slide list
  QPushButton *Button3;      // "全画"/"部分": the whole picture or the box's part
  QPushButton *Button1;      // "スライドショー": the automatic show's range dialog
  QPushButton *Button16;     // "１コマ": the manual show
  QPushButton *Button5;      // "新規作成": a new table
  QPushButton *Button6;      // "保存": the save window
  QPushButton *Button12;     // "画像一括挿入": insert pictures at the current frame
  QPushButton *Button15;     // "画像一括上書": write pictures over from the current frame
  QPushButton *Button7;      // "画像削除": delete the current frame
  QPushButton *Button4;      // "おしまい": quit
  QToolButton *SpeedButton1; // the help icon

  FileDialog OpenDialog1;        // slide files
  FileDialog OpenDialog2;        // sounds and music
  FileDialog OpenPictureDialog2; // "一括登録": pictures for a batch registration
  ColorDialog ColorDialog1;      // the background colour
  QTimer *Timer1;                // the start-up load, once, a second after creation

  // Editor state.
  int curframe = 1;
  std::string lastfile; // native file name
  bool autoload = false;
  PanelDrag paneldrag; // the control panel's drag; its grabbed point is dragx, dragy
  bool panelhidden = false;
  bool wasautosize = false;

  // Handlers.
  void FormShow() override;
  void Timer1Timer();
  void Button4Click();
  void SpeedButton1Click();
  void SpinButton1UpClick();
  void SpinButton1DownClick();
  void Edit5KeyDown(int key);
  void Edit5DblClick();
  void Button3Click();
  void Image1DblClick();
  void Panel1MouseDown(QPoint at);
  void Panel1MouseMove(QPoint at);
  void Panel1MouseUp();
  void FormMouseMove(QPoint at);
  void Image1MouseMove(QPoint at);
  void CheckBox1Click();
  // Editing commands.
  void Edit2Change(const QString &text);
  void Edit4Change(const QString &text);
  void SpinButton2UpClick();
  void SpinButton2DownClick();
  void Button17Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void Button13Click();
  void Button11Click();
  void Button7Click();
  void Button5Click();
  void Button2Click();
  void Button6Click();
  void Button14Click();
  void Button1Click();
  void Button16Click();
  // Batch registration.
  void Button12Click();
  void Button15Click();
  // Files dropped on the window: a slide file is loaded as "sldファイル読込"
  // loads it, pictures are inserted at the current frame as "画像一括挿入"
  // does, or with Shift written over as "画像一括上書" does.
  void filesdropped(const QStringList &files, bool shift);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  // What the buttons do.
  void setallintervals();
  void setframesound();
  void removeframesound();
  void setmainmusic();
  void removemainmusic();
  void choosebackground();
  void deletecurrentframe();
  void newtable();
  void loadslidefile();
  void startshow();
  void startmanualshow();
  void batchoverwrite();
  void batchinsert();
  void endprogram();
  void openhelp();
  void togglewholepicture();
  // What the spin buttons, the frame number and the picture do.
  void stepframe(int by);
  void stepinterval(int by);
  void gototypedframe();
  void gotolastframe();
  void togglepanel();

  void createcontrols();
  void connecthandlers();
  void sethints();
  void FormCreate();
  void partmode(QSize size);
  void setinterval(int n);
  // The commands after their file dialogs: the drop runs them too.
  void registerpictures(bool insert, const QStringList &chosen);
  void loadslide(const QString &chosen);
  // A sound or music file from OpenDialog2: as chosen, and as table text.
  std::optional<std::pair<QString, std::string>> choosesound();
  void wholemode();
  // The current frame's picture, decoded for how Image1 shows it now.
  void showpicture(const gfileb &frame);
  // The frames either side of the current one, decoded for the same view
  // while the user looks at this one.
  void lookahead();
  // The picture an empty editor opens on, decoded on a worker thread while
  // the window is made.
  static void decodefirstpicture();

  QTimer *aheadtimer_ = nullptr;
};
