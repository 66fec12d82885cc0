// The baseline of bench_app_start: a bare Qt offscreen window with one Chinese label, rendered once to a PNG.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QWidget window;
  window.resize(375, 667);
  window.setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("霍尔凡论坛")), 0, Qt::AlignCenter);
  window.show();
  QCoreApplication::processEvents();
  QImage frame(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  window.render(&frame);
  return frame.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
