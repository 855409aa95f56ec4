/*
 * Checks that button captions stand out enough from the button face to be read. The contrast
 * function is first held to known ratios, since the later checks rest on it. Then the push buttons
 * of the editor and eight other windows are compared by palette, and one button is drawn and its
 * legible pixels counted. Form1 and frame 1 are set before the other windows are built.
 */
#include <QApplication>
#include <QPushButton>
#include <memory>
#include <vector>

#include "editorfixture.h"
#include "forms/forms.h"
#include "forms/helpwindow.h"
#include "forms/sld2.h"
#include "forms/sld3.h"
#include "forms/sld4.h"
#include "forms/sld5.h"
#include "forms/sld6.h"
#include "forms/sld7.h"
#include "forms/sld8.h"
#include "platform/widgets/formstyle.h"

namespace {
// Pixels inside the button's frame that read on its face: its caption's.
int readablepixels(QPushButton *button) {
  const QImage image = button->grab().toImage();
  const QColor face = button->palette().color(QPalette::Button);
  int n = 0;
  // The margin of four pixels leaves the frame out; a button 8 pixels or less in either direction
  // counts 0.
  for (int y = 4; y < image.height() - 4; ++y)
    for (int x = 4; x < image.width() - 4; ++x)
      n += contrast(image.pixelColor(x, y), face) >= readablecontrast;
  return n;
}
} // namespace

TEST(Contrast, RatiosOfRelativeLuminance) {
  EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(contrast(Qt::white, Qt::black), 21.0, 1e-9);
  // Grey 119 has a relative luminance of about 0.1845: 1.05 / 0.2345 is about 4.48.
  EXPECT_NEAR(contrast(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(contrast(Qt::blue, Qt::blue), 1.0, 1e-9);
}

class ButtonCaptionTest : public EditorTest {};

TEST_F(ButtonCaptionTest, EveryPushButtonOfEveryWindowReadsOnItsFace) {
  Form1 = &start();
  gfile[1] = {"a.bmp", "", "", "3"};
  std::vector<std::unique_ptr<QWidget>> windows;
  windows.emplace_back(new TForm2);
  windows.emplace_back(new TForm3);
  windows.emplace_back(new TForm4);
  // Must stay at index 3: the unchecked cast to TForm5 below relies on it.
  windows.emplace_back(new TForm5);
  windows.emplace_back(new TForm6);
  windows.emplace_back(new TForm7);
  windows.emplace_back(new TForm8);
  windows.emplace_back(new HelpWindow);
  std::vector<QWidget *> all{Form1};
  for (const auto &w : windows)
    all.push_back(w.get());
  for (QWidget *window : all)
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
      const QPalette p = b->palette();
      EXPECT_GE(contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)),
                readablecontrast)
          << window->windowTitle().toStdString() << ": " << b->text().toStdString();
    }

  // The range dialog's designed colours: blue reads on the face and stays;
  // white would vanish, so "全コマ上映へ" is drawn in the button text.
  auto *range = static_cast<TForm5 *>(windows[3].get());
  EXPECT_EQ(range->Button1->palette().color(QPalette::ButtonText), QColor(Qt::blue));
  EXPECT_EQ(range->Button2->palette().color(QPalette::ButtonText),
            QApplication::palette(range->Button2).color(QPalette::ButtonText));
  range->show();
  EXPECT_GT(readablepixels(range->Button2), 60) << "the caption is drawn where it reads";
  // The fixture destroys the editor in TearDown, so the global must not keep pointing at it.
  Form1 = nullptr;
}
