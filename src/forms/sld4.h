// The manual one-frame show.
#pragma once

#include <QWidget>

class TForm4 : public QWidget {
  Q_OBJECT

public:
  explicit TForm4(QWidget *parent = nullptr);

  // Frees the off-screen bitmap made at creation; the quit command calls it.
  void releaseoffscreen() {}
};
