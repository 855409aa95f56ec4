// Calls back when an object gets an event of one type, before its handlers:
// the benchmarks' way of seeing when a window was shown or painted.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

class EventCall : public QObject {
public:
  EventCall(QEvent::Type type, std::function<void()> call) : type_(type), call_(std::move(call)) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == type_)
      call_();
    return false;
  }

private:
  QEvent::Type type_;
  std::function<void()> call_;
};
