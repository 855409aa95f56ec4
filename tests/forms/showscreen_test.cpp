// The shows on a desktop of two screens, a laptop's and a projector beside
// it, as the offscreen platform makes them from twoscreens.json.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "editorfixture.h"
#include "forms/forms.h"
#include "forms/showscreen.h"
#include "forms/sld3.h"
#include "forms/sld4.h"
#include "forms/sld5.h"
#include "platform/widgets/spinedit.h"

namespace {
// Goes by the name the platform reports, so laptop and projector do not depend on the order of the
// screen list; null when no screen bears the name.
QScreen *screennamed(const char *name) {
  for (QScreen *s : QGuiApplication::screens())
    if (s->name() == QLatin1String(name))
      return s;
  return nullptr;
}

// mapToGlobal turns the window's own corner into desktop coordinates, so the result can be
// compared directly with QScreen::geometry().
QRect covered(QWidget *show) {
  return QRect(show->mapToGlobal(QPoint(0, 0)), show->size());
}
} // namespace

// SetUp points the program's globals Form1, Form3 and Form4 at this test's windows. They and
// chosenscreen outlive a test, so TearDown has to clear them, or the next one would start with
// dangling pointers or an old choice.
class ShowScreenTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    // A fatal failure in SetUp keeps googletest from running the test body, so laptop and
    // projector are not used while null.
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with twoscreens.json";
    laptop = screennamed("laptop");
    projector = screennamed("projector");
    Form1 = &start();
    for (int n = 1; n <= 3; ++n)
      gfile[n] = {"a.bmp", "c" + std::to_string(n), "", "1"};
    Form3 = new TForm3;
    Form4 = new TForm4;
    dialogs.inputs.push_back(QStringLiteral("1")); // the manual show's first frame
  }
  void TearDown() override {
    delete Form4;
    delete Form3;
    Form4 = nullptr;
    Form3 = nullptr;
    Form1 = nullptr;
    chosenscreen.clear();
    EditorTest::TearDown();
  }
  // The editor put on a screen, as the user drags it there.
  void editoron(QScreen *screen) {
    // Hidden first, so that the screen and the position are both set before the window appears.
    // The offset of 2,2 from the screen's own corner lands inside that screen wherever it lies on
    // the desktop.
    form->hide();
    form->setScreen(screen);
    form->move(screen->geometry().topLeft() + QPoint(2, 2));
    form->show();
    ASSERT_EQ(static_cast<QWidget *>(form.get())->screen(), screen);
  }
  // The click returns with the dialog still open, and it is found among the application's windows.
  // Visibility is checked because a dialog closed in an earlier pass can still be listed until its
  // deletion has run.
  TForm5 *rangedialog() {
    form->Button1->click();
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *dialog = qobject_cast<TForm5 *>(w); dialog && dialog->isVisible())
        return dialog;
    return nullptr;
  }
  QScreen *laptop = nullptr, *projector = nullptr;
};

TEST_F(ShowScreenTest, ShowsCoverTheEditorsScreenUnlessAnotherIsChosen) {
  struct Case {
    QScreen *editor;
    int choice; // the range dialog's choice, -1 for none
    QScreen *shown;
  };
  const Case cases[] = {{laptop, -1, laptop},
                        {projector, -1, projector},
                        {laptop, 1, projector},
                        {projector, 0, laptop}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.editor->name().toStdString() + " choice " + std::to_string(c.choice));
    // The choice is a global that outlives the dialog, so each pass forgets it before the dialog
    // opens on the editor's screen.
    chosenscreen.clear();
    editoron(c.editor);
    TForm5 *dialog = rangedialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->ComboBox1->isVisible());
    ASSERT_EQ(dialog->ComboBox1->count(), 2);
    EXPECT_EQ(dialog->ComboBox1->itemText(1), "2: projector");
    EXPECT_EQ(dialog->ComboBox1->itemData(1, Qt::ToolTipRole).toString(),
              QString::fromUtf8("projector (1920×1080)"));
    EXPECT_EQ(dialog->ComboBox1->currentText(),
              dialog->ComboBox1->itemText(c.editor == laptop ? 0 : 1))
        << "opens on the editor's screen";
    if (c.choice >= 0) {
      // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
      // the test emits it itself.
      dialog->ComboBox1->setCurrentIndex(c.choice);
      emit dialog->ComboBox1->activated(c.choice);
    }
    dialog->Button2->click(); // 全コマ上映へ
    ASSERT_TRUE(Form3->isVisible());
    // The cast reaches QWidget::screen(); TForm3 has a screen() of its own, the image the show
    // draws on, whose size is checked below.
    EXPECT_EQ(static_cast<QWidget *>(Form3)->screen(), c.shown);
    EXPECT_EQ(covered(Form3), c.shown->geometry()) << "exactly that screen";
    EXPECT_TRUE(Form3->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(Form3->screen().size(), c.shown->size()) << "the drawing fills it";
    Form3->hideshow();

    // The manual show opens on the same screen.
    Form4->open();
    ASSERT_TRUE(Form4->isVisible());
    EXPECT_EQ(covered(Form4), c.shown->geometry());
    Form4->FormDblClick();
    EXPECT_FALSE(Form4->isVisible());
    dialogs.inputs.push_back(QStringLiteral("1"));
    QTest::qWait(1); // the closed dialog goes
  }
}

TEST_F(ShowScreenTest, APictureFillsALargerScreen) {
  // The projector is larger than the laptop the show was made on: a picture
  // its size is revealed whole there at natural size, not cut to the
  // laptop's size.
  const bool fitting = fitpictures;
  fitpictures = false;
  QImage big(1920, 1080, QImage::Format_RGB32);
  big.fill(Qt::green);
  big.save(QString::fromStdString(dir.file("big.bmp")), "BMP");
  gfile[1].image = "big.bmp";
  editoron(laptop);
  // Sets the choice by the screen's name, without the dialog's list, while the editor stays on the
  // laptop.
  chosenscreen = QStringLiteral("projector");
  TForm5 *dialog = rangedialog();
  ASSERT_TRUE(dialog);
  dialog->Button2->click();
  Form3->Button1->click(); // Start
  // Steps the reveal by hand, one timer call at a time, until no effect is left. The bound of 5000
  // keeps a reveal that never ends from hanging the test.
  for (int i = 0; i < 5000 && Form3->reveal().effect() != Reveal::none; ++i)
    Form3->Timer2Timer();
  // Its bottom-right corner, below the caption bar's 32 pixels.
  EXPECT_EQ(Form3->screen().pixelColor(1919, 1079), QColor(Qt::green));
  // The bar takes rows 0 to 31, so the row just above the picture must still be white.
  EXPECT_EQ(Form3->screen().pixelColor(1919, 31), QColor(Qt::white));
  Form3->clock.end();
  fitpictures = fitting;
}

TEST_F(ShowScreenTest, TheScreenChoiceLeavesTheDialogsControlsWhereTheyWere) {
  TForm5 *dialog = rangedialog();
  ASSERT_TRUE(dialog);
  const std::pair<QWidget *, QRect> fixed[] = {
      {dialog->Label2, {10, 40, 133, 22}},     {dialog->SpinEdit1, {140, 30, 111, 29}},
      {dialog->Label3, {10, 120, 133, 22}},    {dialog->SpinEdit2, {140, 110, 111, 29}},
      {dialog->Label1, {270, 70, 93, 15}},     {dialog->Edit1, {290, 90, 61, 23}},
      {dialog->Button1, {70, 180, 151, 51}},   {dialog->Button2, {270, 180, 111, 51}},
      {dialog->CheckBox1, {10, 150, 255, 22}}, {dialog->Button3, {270, 128, 111, 40}},
  };
  // The size is pinned too: the screen choice has to fit into free room, not make the dialog grow.
  EXPECT_EQ(dialog->size(), QSize(399, 258));
  for (auto [control, at] : fixed) {
    EXPECT_EQ(control->geometry(), at) << control->accessibleName().toStdString();
    for (QWidget *ours :
         {static_cast<QWidget *>(dialog->Label4), static_cast<QWidget *>(dialog->ComboBox1)})
      EXPECT_FALSE(ours->geometry().intersects(at)) << at.x() << "," << at.y();
  }
  EXPECT_TRUE(dialog->rect().contains(dialog->ComboBox1->geometry()));
  EXPECT_EQ(dialog->Label4->text(), QString::fromUtf8("上映する画面"));
  dialog->close();
}
