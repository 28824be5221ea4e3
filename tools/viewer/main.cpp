// chemdesk-view: shows structure files in a window; the optional argument is the file to open.
#include <QApplication>
#include <QStringList>

#include "main_window.h"

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  QApplication::setApplicationName("chemdesk-view");
  chemdesk_view::MainWindow Window;
  Window.show();
  const QStringList Arguments = QApplication::arguments();
  if (Arguments.size() > 1) Window.OpenFile(Arguments.at(1));
  return QApplication::exec();
}
