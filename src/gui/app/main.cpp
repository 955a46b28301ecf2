#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Ondrel");
  QMainWindow w;
  w.setWindowTitle("Ondrel");
  w.show();
  return app.exec();
}
