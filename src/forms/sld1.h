// The editor, the program's main window: start-up, the settings file, the
// current frame's view and navigation.
#pragma once

#include "forms/activatedform.h"
#include <optional>
#include <string>
#include <utility>

#include "platform/dialogs.h"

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
  QPushButton *Button2, *Button11, *Button13, *Button10;
  QLineEdit *Edit3, *Edit7;
  QCheckBox *CheckBox1;
  PictureBox *Image1;
  // Control panel and what it holds.
  QFrame *Panel1, *Panel2, *Panel3, *Shape1, *Shape2;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label6;
  QLineEdit *Edit1, *Edit2, *Edit4, *Edit5, *Edit6;
  SpinButton *SpinButton1, *SpinButton2;
  QPushButton *Button1, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9,
      *Button12, *Button14, *Button15, *Button16, *Button17;
  QToolButton *SpeedButton1;

  FileDialog OpenDialog1, OpenDialog2, OpenPictureDialog2;
  ColorDialog ColorDialog1;
  QTimer *Timer1;

  // Editor state.
  int curframe = 1;
  std::string lastfile; // native file name
  bool autoload = false;
  bool paneldrag = false;
  int dragx = 0, dragy = 0;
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

  QTimer *aheadtimer_ = nullptr;
};
