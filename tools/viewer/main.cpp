// chemdesk-view: draws and edits structures in a window; the optional argument is the file to
// open, and --y-down draws y downward also for MDL files (the table's own picture).
#include <QApplication>
#include <QStringList>

#include "main_window.h"

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  QApplication::setApplicationName("chemdesk-view");
  chemdesk_view::MainWindow Window;
  Window.show();
  QStringList Arguments = QApplication::arguments().mid(1);
  if (Arguments.removeAll("--y-down") > 0) Window.SetYDown(true);
  if (!Arguments.isEmpty()) Window.OpenFile(Arguments.first());
  return QApplication::exec();
}
