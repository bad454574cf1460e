// The program block: single instance, global paths, loading window, main window, message loop.
#include "app/uProgram.h"

#include <QApplication>
#include <QMainWindow>

int ProgramMainBlock(int argc, char **argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Halvetra - Morvanti"));
  window.show();
  return app.exec();
}
