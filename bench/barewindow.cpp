// The peer for the start-up benchmark: a bare Qt Widgets window with forty
// buttons, the size of the editor, and nothing else.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("barewindow"));
  window.resize(800, 600);
  for (int i = 0; i < 40; ++i)
    (new QPushButton(QStringLiteral("Button %1").arg(i), &window))
        ->setGeometry(10 + (i % 8) * 95, 10 + (i / 8) * 40, 90, 30);
  window.show();
  return app.exec();
}
