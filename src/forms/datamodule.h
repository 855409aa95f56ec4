// The program's data module: no components and no events of its own. The
// table and run state it stands beside live in core (sld0.h).
#pragma once

#include <QObject>

class TDataModule1 : public QObject {
  Q_OBJECT

public:
  explicit TDataModule1(QObject *parent = nullptr) : QObject(parent) {}
};
