// A stand-in for the modal dialogs: answers from queues, records what was asked.
#pragma once

#include <QPrinter>
#include <deque>
#include <functional>

#include "platform/dialogs/dialogs.h"

class ScriptedDialogs : public Dialogs {
public:
  ScriptedDialogs() { setdialogs(this); }
  ~ScriptedDialogs() override { setdialogs(nullptr); }

  // Answers, taken first to last; an empty queue cancels.
  std::deque<QString> inputs;
  std::deque<bool> confirms;
  std::deque<QStringList> files;
  std::deque<QColor> colours;
  std::deque<int> items;        // the index each list choice picks
  std::deque<QString> printers; // the PDF file each print goes to; null: the one offered

  // What was asked.
  QStringList asked;      // "input caption|prompt|default", "confirm text", "files title|filter",
                          // "item caption|prompt|items|current"
  QStringList names;      // the file name each file dialog offered
  QStringList printnames; // the output file each print dialog offered, and the job's name
  QStringList informs;
  QStringList errors;

  // Runs while an input box is on screen, as the modal box's event loop
  // runs timers.
  std::function<void()> whileasking;

  QString inputbox(const QString &caption, const QString &prompt, const QString &deftext) override {
    asked << "input " + caption + "|" + prompt + "|" + deftext;
    if (whileasking)
      whileasking();
    return take(inputs, deftext);
  }
  bool confirm(const QString &text) override {
    asked << "confirm " + text;
    return take(confirms, false);
  }
  void inform(const QString &text) override { informs << text; }
  void error(const QString &text) override { errors << text; }
  std::optional<QStringList> choosefiles(const FileDialog &dialog) override {
    asked << "files " + dialog.title + "|" + dialog.filter;
    names << dialog.lastname;
    if (files.empty())
      return std::nullopt;
    return take(files, QStringList());
  }
  std::optional<QColor> choosecolor(const QColor &initial) override {
    asked << "colour " + initial.name();
    if (colours.empty())
      return std::nullopt;
    return take(colours, QColor());
  }

  std::optional<int> chooseitem(const QString &caption, const QString &prompt,
                                const QStringList &list, int current) override {
    asked << "item " + caption + "|" + prompt + "|" + list.join(QLatin1Char(',')) + "|" +
                 QString::number(current);
    if (items.empty())
      return std::nullopt;
    return take(items, 0);
  }

  bool chooseprinter(QPrinter &printer) override {
    asked << "print";
    printnames << printer.outputFileName() + "|" + printer.docName();
    if (printers.empty())
      return false;
    const QString chosen = take(printers, QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (!chosen.isNull())
      printer.setOutputFileName(chosen);
    return true;
  }

private:
  template <typename T> static T take(std::deque<T> &queue, T cancelled) {
    if (queue.empty())
      return cancelled;
    T answer = queue.front();
    queue.pop_front();
    return answer;
  }
};
