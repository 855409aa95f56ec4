// The ways text reaches an edit besides typing: a paste from the clipboard,
// a drop, and an input method's commit.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

enum class Entry { paste, drop, commit };

inline const char *entryname(Entry how) {
  switch (how) {
  case Entry::paste:
    return "paste";
  case Entry::drop:
    return "drop";
  case Entry::commit:
    return "input method";
  }
  return "";
}

// Puts text in at the end of the edit's text, the way how says.
inline void enter(QLineEdit *edit, Entry how, const QString &text) {
  edit->setFocus();
  edit->end(false);
  switch (how) {
  case Entry::paste:
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    break;
  case Entry::drop: {
    QMimeData data;
    data.setText(text);
    // Dragged in and dropped where the cursor stands, at the text's end.
    const QPointF at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center();
    QDragEnterEvent enterevent(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enterevent);
    QDropEvent dropevent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier, QEvent::Drop);
    QApplication::sendEvent(edit, &dropevent);
    break;
  }
  case Entry::commit: {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
    break;
  }
  }
}

inline constexpr Entry entries[] = {Entry::paste, Entry::drop, Entry::commit};

// A caption box (48 bytes of CP932) given a caption from the table, then
// text by one of the entries: the caption the table holds afterwards.
struct CaptionCase {
  const char *before; // table bytes
  const char *added;  // UTF-8
  const char *after;  // table bytes
};

inline const CaptionCase captioncases[] = {
    {"\x8F\x74", "夏\r\n秋", "\x8F\x74\x89\xC4"}, // 春 + 夏: one line only
    {"", "\n秋", ""},
    {"a",
     "b\tc\x1a"
     "d\x7f",
     "abcd"},                                                    // TAB, Ctrl-Z and DEL left out
    {"a", "é😀b", "ab"},                                          // what CP932 cannot hold left out
    {"", "ああああああああああああああああああああああああああ", // 26 × あ, cut to 24
     "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
     "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
     "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"},
    {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "あいう", // 43 bytes: あい fit
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x82\xA0\x82\xA2"},
    {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "y", // 61 bytes
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    {"a\xFF", "é", "a\xFF"}, // a byte Shift-JIS cannot show stays, and nothing is added
};
