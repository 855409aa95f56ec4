// A working folder, scripted dialogs and a reset table for the output windows.
#pragma once

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "../core/tempdir.h"
#include "core/sld0.h"
#include "platform/dialogs/guard.h"
#include "scripteddialogs.h"

class OutputTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path().string()));
    resettable(gfile, "3");
    errorboxreturn();
  }
  void TearDown() override { QDir::setCurrent(previous); }

  std::string d() const { return dir.path().string(); }
  QString q(const std::string &native) const { return QString::fromStdString(native); }
  // A solid picture of the given size.
  void picture(const std::string &path, QColor colour, QSize size = {8, 8}) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(q(path), "BMP");
  }

  TempDir dir;
  QString previous;
  ScriptedDialogs dialogs;
};
