// Every window's controls as a user and an accessibility client meet them:
// kind, place, caption, accessible name and role, hint, font, colours and
// state, compared with windowcontrols.txt beside this file. A change to a
// window shows here as a diff of that text; a wanted change is taken in with
// QUILLANE_UPDATE_GOLDEN=1 (which rewrites the file) and reviewed as such.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <limits>
#include <vector>

#include "forms/helpwindow.h"
#include "forms/sld3.h"
#include "forms/sld4.h"
#include "forms/sld5.h"
#include "forms/sld6.h"
#include "forms/sld7.h"
#include "forms/sld8.h"
#include "listfixture.h"
#include "platform/system/appsetup.h"
#include "platform/widgets/spinedit.h"

namespace {
// Builds the program's windows in a fixed order, writes each into one growing list of text lines,
// and compares that list with the stored text. Dump walks a window's tree of child widgets,
// joining what a control holds with how it looks, and also takes in the texts the scripted dialogs
// recorded while buttons were pressed. linediff turns a mismatch into a short diff for the failure
// message. The order of windows and presses is part of the result, so moving a step in the test
// changes the text.
const QString golden = QStringLiteral(QUILLANE_SOURCE_DIR "/tests/forms/windowcontrols.txt");

// Backslashes go first: done last, they would also double the ones just put before quotes. With
// line ends escaped as well, one control stays one line, which linediff depends on.
QString quoted(QString text) {
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  text.replace(QLatin1Char('"'), QLatin1String("\\\""));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

// An opaque red gives "#ff0000"; alpha is written only when it matters, in front, as in
// "#80ff0000".
QString colour(const QColor &c) {
  return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// The roles a kind of control draws its text and its face with.
std::pair<QPalette::ColorRole, QPalette::ColorRole> roles(const QWidget *w) {
  if (qobject_cast<const QAbstractButton *>(w))
    return {QPalette::ButtonText, QPalette::Button};
  if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
      qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w))
    return {QPalette::Text, QPalette::Base};
  return {QPalette::WindowText, QPalette::Window};
}

// Gathers the text, one list entry per line. Reading a control may move its value or flags for a
// moment, but content() puts them back.
class Dump {
public:
  explicit Dump(QString dir) : dir_(std::move(dir)) {}

  void window(const char *name, QWidget *w) {
    // Lets pending show and layout events run, so the places and sizes read below are the settled
    // ones.
    QCoreApplication::processEvents();
    QString line = QString::fromLatin1(name) + QLatin1Char(' ') + w->metaObject()->className();
    line += QStringLiteral(" title=") + quoted(plain(w->windowTitle()));
    // For a window, x and y include the frame while width and height leave it out.
    line += QStringLiteral(" at=%1,%2 client=%3x%4")
                .arg(w->x())
                .arg(w->y())
                .arg(w->width())
                .arg(w->height());
    if (w->minimumSize() == w->maximumSize())
      line += QStringLiteral(" fixed");
    line += common(w);
    out_ << line;
    children(w, 1);
    out_ << QString();
  }

  // What the standard dialogs were asked and told, in order.
  void questions(const QString &who, const ScriptedDialogs &d) {
    // The three lists are separate, so order is kept within a kind only: a notice given before a
    // question still prints after it.
    for (const QString &question : d.asked)
      out_ << who + QStringLiteral(" asks ") + quoted(plain(question));
    for (const QString &notice : d.informs)
      out_ << who + QStringLiteral(" tells ") + quoted(plain(notice));
    for (const QString &error : d.errors)
      out_ << who + QStringLiteral(" errs ") + quoted(plain(error));
  }
  void gap() { out_ << QString(); }

  QString text() const { return out_.join(QLatin1Char('\n')); }

private:
  // Texts with the test's folder in them read the same on every run.
  QString plain(QString text) const {
    text.replace(dir_, QLatin1String("<dir>"));
    return text;
  }

  QString common(const QWidget *w) const {
    QString s;
    const QFont f = w->font();
    // The family that draws: the Windows names are mapped to installed ones.
    s += QStringLiteral(" font=") + quoted(QFontInfo(f).family()) + QLatin1Char('/');
    // pixelSize() is -1 for a font set in points, and the point size is written then.
    s += f.pixelSize() > 0 ? QString::number(f.pixelSize()) + QStringLiteral("px")
                           : QString::number(f.pointSizeF()) + QStringLiteral("pt");
    if (f.bold())
      s += QStringLiteral("/bold");
    const auto [text, face] = roles(w);
    s += QStringLiteral(" fg=") + colour(w->palette().color(text));
    s += QStringLiteral(" bg=") + colour(w->palette().color(face));
    if (w->autoFillBackground())
      s += QStringLiteral(" filled");
    // Set only on a widget given a cursor of its own, so an inherited one is not repeated on each
    // child.
    if (w->testAttribute(Qt::WA_SetCursor))
      s += QStringLiteral(" cursor=%1").arg(int(w->cursor().shape()));
    if (!w->isEnabled())
      s += QStringLiteral(" disabled");
    // Asks whether the control would show if its window did. Controls of a window that was not
    // shown are therefore not all marked hidden, while one inside a hidden panel is.
    if (!w->isVisibleTo(w->window()) && !w->isWindow())
      s += QStringLiteral(" hidden");
    if (!w->toolTip().isEmpty())
      s += QStringLiteral(" tip=") + quoted(plain(w->toolTip()));
    if (!w->accessibleName().isEmpty())
      s += QStringLiteral(" name=") + quoted(plain(w->accessibleName()));
    // Qt keeps and owns this interface, so it is not deleted here.
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w))) {
      const QString role =
          QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(int(a->role())));
      s += QStringLiteral(" role=") + role;
      const QString name = a->text(QAccessible::Name);
      // Written only when a client hears something other than the name set on the widget, such as
      // a button's caption where no name was set.
      if (name != w->accessibleName())
        s += QStringLiteral(" at=") + quoted(plain(name));
    }
    return s;
  }

  // What a kind of control holds: its caption, text, items or range.
  QString content(const QWidget *w) const {
    // The first kind that matches decides; a widget of no listed kind adds nothing.
    QString s;
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
      s += QStringLiteral(" text=") + quoted(b->text());
      if (b->isCheckable())
        s += b->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
    } else if (auto *e = qobject_cast<const QLineEdit *>(w)) {
      s += QStringLiteral(" text=") + quoted(plain(e->text()));
      if (e->isReadOnly())
        s += QStringLiteral(" readonly");
      // 32767 is QLineEdit's own default, so only a limit set on purpose is written.
      if (e->maxLength() != 32767)
        s += QStringLiteral(" max=%1").arg(e->maxLength());
      // A validator's limit, as a typed run of 100 letters meets it.
      if (const QValidator *v = e->validator()) {
        // validate() may shorten the string it is given, so its size afterwards is what the field
        // would keep. With "ab" in the field 102 letters go in: a validator cutting to 30 prints
        // keeps=30, one that leaves the text alone keeps=102.
        QString typed = e->text() + QString(100, QLatin1Char('a'));
        int at = int(typed.size());
        auto *typedinto = const_cast<QLineEdit *>(e);
        const bool modified = e->isModified();
        typedinto->setModified(true); // as the user's typing leaves it
        const QValidator::State state = v->validate(typed, at);
        typedinto->setModified(modified);
        s += QStringLiteral(" validator=%1 keeps=%2%3")
                 .arg(QString::fromLatin1(v->metaObject()->className()))
                 .arg(typed.size())
                 .arg(state == QValidator::Invalid ? QStringLiteral("(invalid)") : QString());
      }
    } else if (auto *l = qobject_cast<const QLabel *>(w)) {
      s += QStringLiteral(" text=") + quoted(plain(l->text()));
    } else if (auto *c = qobject_cast<const QComboBox *>(w)) {
      QStringList items;
      for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
      s += QStringLiteral(" items=") + quoted(items.join(QLatin1Char('|')));
      s += QStringLiteral(" current=%1").arg(c->currentIndex());
    } else if (auto *r = qobject_cast<const QAbstractSlider *>(w)) {
      s += QStringLiteral(" range=%1..%2 value=%3 page=%4")
               .arg(r->minimum())
               .arg(r->maximum())
               .arg(r->value())
               .arg(r->pageStep());
    } else if (auto *spin = qobject_cast<SpinEdit *>(const_cast<QWidget *>(w))) {
      // Its bounds, as setting a value outside them finds them.
      const int was = spin->value();
      spin->setvalue(std::numeric_limits<int>::min());
      const int low = spin->value();
      spin->setvalue(std::numeric_limits<int>::max());
      const int high = spin->value();
      // The probing moved the value, so the first one goes back before anything else reads the
      // control.
      spin->setvalue(was);
      s += QStringLiteral(" range=%1..%2 value=%3").arg(low).arg(high).arg(was);
    } else if (auto *t = qobject_cast<const QTreeWidget *>(w)) {
      s += QStringLiteral(" items=%1").arg(t->topLevelItemCount());
    }
    return s;
  }

  void actions(const QWidget *w, int depth) {
    for (QAction *a : w->actions()) {
      QString line =
          QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("action text=") + quoted(a->text());
      if (!a->shortcut().isEmpty())
        line += QStringLiteral(" key=") + a->shortcut().toString();
      if (!a->isEnabled())
        line += QStringLiteral(" disabled");
      if (!a->isVisible())
        line += QStringLiteral(" hidden");
      out_ << line;
      // Submenus are reached only here, since children() passes over widgets that are windows of
      // their own.
      if (a->menu())
        actions(a->menu(), depth + 1);
    }
  }

  void children(const QWidget *parent, int depth) {
    if (qobject_cast<const QMenuBar *>(parent) || qobject_cast<const QMenu *>(parent))
      actions(parent, depth);
    // Qt holds children in stacking order, so a raise() or lower() also moves a line in the dump.
    // A skipped widget takes its whole subtree with it.
    for (QObject *o : parent->children()) {
      auto *w = qobject_cast<QWidget *>(o);
      // Windows of their own (popups, menus) and the insides of Qt's
      // composite controls are not the window's controls.
      if (!w || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
        continue;
      QString line = QString(depth * 2, QLatin1Char(' ')) + w->metaObject()->className();
      if (!w->objectName().isEmpty())
        line += QStringLiteral(" #") + w->objectName();
      line +=
          QStringLiteral(" @%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
      line += content(w) + common(w);
      out_ << line;
      children(w, depth + 1);
    }
  }

  QString dir_;
  QStringList out_;
};

// The lines that differ, with two lines of context, as a unified diff.
QString linediff(const QStringList &a, const QStringList &b) {
  // lcs[i][j] is the length of the longest run of lines, gaps allowed, common to a from i on and b
  // from j on. The extra row and column stay 0 as the base, and filling from the end lets the walk
  // below go forwards. Time and memory grow with n times m.
  const qsizetype n = a.size(), m = b.size();
  std::vector<std::vector<int>> lcs(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1)));
  for (qsizetype i = n - 1; i >= 0; --i)
    for (qsizetype j = m - 1; j >= 0; --j)
      lcs[std::size_t(i)][std::size_t(j)] = a[i] == b[j]
                                                ? lcs[std::size_t(i + 1)][std::size_t(j + 1)] + 1
                                                : std::max(lcs[std::size_t(i + 1)][std::size_t(j)],
                                                           lcs[std::size_t(i)][std::size_t(j + 1)]);
  struct Line {
    QChar mark;
    QString text;
    // Counted from 0 in b, the new dump; a removed line takes the place it would have had there.
    qsizetype at;
  };
  std::vector<Line> lines;
  qsizetype i = 0, j = 0;
  // For x,y,z against x,z: x is common, then y differs from z and lcs[2][1] = 1 beats lcs[1][2] =
  // 0, so y is removed and z is common. A tie removes first, so a changed line prints as - and
  // then +. Braces evaluate left to right, so b[j] is read before j++.
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j])
      lines.push_back({QLatin1Char(' '), a[i++], j++});
    else if (i < n && (j == m || lcs[std::size_t(i + 1)][std::size_t(j)] >=
                                     lcs[std::size_t(i)][std::size_t(j + 1)]))
      lines.push_back({QLatin1Char('-'), a[i++], j});
    else
      lines.push_back({QLatin1Char('+'), b[j], j++});
  }
  QString out;
  // Far enough below 0 that a change on the very first line still gets its header.
  qsizetype last = -10;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    bool near = false;
    // k is unsigned, so k - 2 would wrap for the first two lines. A lone change at 5 prints 3 to
    // 7.
    for (std::size_t c = k >= 2 ? k - 2 : 0; c < std::min(lines.size(), k + 3); ++c)
      near = near || lines[c].mark != QLatin1Char(' ');
    if (!near)
      continue;
    if (qsizetype(k) != last + 1)
      out += QStringLiteral("@@ line %1 of the dump\n").arg(lines[k].at + 1);
    out += lines[k].mark + lines[k].text + QLatin1Char('\n');
    last = qsizetype(k);
  }
  return out;
}

class WindowControlsTest : public ListTest {
protected:
  // The fonts as the program maps them at start: labels take their size
  // from the font that draws them.
  void SetUp() override {
    // Comes before the base set-up, so whatever that creates already meets the mapped fonts.
    mapjapanesefonts();
    ListTest::SetUp();
  }
  // The logs are emptied before each click, so a text is listed under the button that caused it.
  // The button and its window must outlive the click, as both are read after it. Answers queued in
  // dialogs.files are left alone.
  void press(Dump &dump, std::initializer_list<QAbstractButton *> buttons) {
    for (QAbstractButton *button : buttons) {
      dialogs.asked.clear();
      dialogs.informs.clear();
      dialogs.errors.clear();
      button->click();
      dump.questions(button->window()->windowTitle() + QStringLiteral(" / ") + button->text(),
                     dialogs);
    }
    dump.gap();
  }
};
} // namespace

TEST_F(WindowControlsTest, EveryWindowMatchesItsGolden) {
  Dump dump(QString::fromStdString(dir.path().string()));
  Form1->show();
  dump.window("Form1", Form1);
  list->show();
  dump.window("Form2", list.get());

  auto *automatic = new TForm3;
  Form3 = automatic;
  automatic->show();
  dump.window("Form3", automatic);
  // Hidden but not deleted: Form3 points to it until the presses below are done.
  automatic->hide();

  auto *manual = new TForm4;
  Form4 = manual;
  dump.window("Form4", manual);

  auto *range = new TForm5;
  range->show();
  dump.window("Form5", range);
  // 動画に書き出し: a file, then the size, cancelled there.
  dialogs.files.push_back({pic("show.mp4")});
  press(dump, {range->Button3});
  delete range;

  TForm6 actual;
  actual.showpicture(dir.file("a.bmp"));
  dump.window("Form6", &actual);
  TForm7 save;
  save.show();
  dump.window("Form7", &save);
  TForm8 extract;
  extract.show();
  dump.window("Form8", &extract);

  HelpWindow help;
  help.open(QStringLiteral(QUILLANE_SOURCE_DIR "/share/help/index.html"));
  help.show();
  dump.window("Help", &help);

  // The buttons that ask through standard dialogs, on an empty table, each
  // question cancelled (an input box then gives its default).
  press(dump, {Form1->Button2, Form1->Button11, Form1->Button10, Form1->Button8, Form1->Button12,
               Form1->Button15, Form1->Button17, Form1->Button7, Form1->Button1, Form1->Button16,
               Form1->Button5, Form1->Button4, list->BitBtn1});

  // The global is cleared before the delete, so nothing reaches a dying window through it.
  Form3 = nullptr;
  delete automatic;
  Form4 = nullptr;
  delete manual;

  const QString now = dump.text();
  // Being set is enough, whatever the value, so even =0 rewrites the file. Such a run ends without
  // comparing.
  if (qEnvironmentVariableIsSet("QUILLANE_UPDATE_GOLDEN")) {
    QFile out(golden);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(now.toUtf8() + '\n');
    return;
  }
  QFile in(golden);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no " << golden.toStdString();
  // Takes off the one line end added when writing. The text itself ends in one from the last gap:
  // lines "a" and "" give "a\n", stored as "a\n\n".
  const QString was = QString::fromUtf8(in.readAll()).chopped(1);
  // A plain truth check keeps the two whole texts out of the message; the diff is worked out only
  // when it fails.
  EXPECT_TRUE(was == now)
      << "windows differ from " << golden.toStdString() << " (- there, + now):\n"
      << linediff(was.split(QLatin1Char('\n')), now.split(QLatin1Char('\n'))).toStdString();
}
