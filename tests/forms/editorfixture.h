// A working folder with the program's own pictures and a fresh editor.
#pragma once

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

#include "../core/tempdir.h"
#include "core/sld0.h"
#include "forms/sld1.h"
#include "platform/dialogs/guard.h"
#include "platform/widgets/picturebox.h"
#include "scripteddialogs.h"

// Solid 8×8 pictures; a picture box's top-left pixel tells which is shown.
inline void solidbmp(const std::string &path, QColor colour) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(colour);
  image.save(QString::fromStdString(path), "BMP");
}

inline const QColor mascotcolour(255, 0, 0), avicolour(0, 0, 255), picturecolour(0, 255, 0);

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path().string()));
    solidbmp(dir.file("mascot.bmp"), mascotcolour);
    solidbmp(dir.file("avi.bmp"), avicolour);
    solidbmp(dir.file("a.bmp"), picturecolour);
    errorboxreturn(); // forget an error box an earlier test showed
  }
  void TearDown() override {
    form.reset();
    QDir::setCurrent(previous);
  }

  // Creates the editor, as start-up does, with the settings file given.
  TForm1 &start(const std::string &ini = {}) {
    if (!ini.empty())
      writebytes(dir.file("karvent.ini"), ini);
    form = std::make_unique<TForm1>();
    return *form;
  }

  QColor shown() const { return form->Image1->picture().pixelColor(0, 0); }

  TempDir dir;
  QString previous;
  ScriptedDialogs dialogs;
  std::unique_ptr<TForm1> form;
};
