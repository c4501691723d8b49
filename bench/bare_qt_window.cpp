// The floor of the start-up benchmark: a bare Qt window of the main window's widgets (a toolbar
// of eleven buttons, two list views with their headings side by side in a splitter, a status bar
// of two panels) with the same title and size, and nothing of the program's own behind them.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

QTableView *listView(QWidget *parent, const QStringList &headings) {
  auto *view = new QTableView(parent);
  auto *model = new QStandardItemModel(0, int(headings.size()), view);
  model->setHorizontalHeaderLabels(headings);
  view->setModel(model);
  view->verticalHeader()->hide();
  view->setShowGrid(false);
  return view;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Diskarta");
  QMainWindow window;
  window.setWindowTitle("Diskarta");
  window.resize(612, 439);

  auto *toolBar = new QToolBar(&window);
  toolBar->setMovable(false);
  toolBar->setIconSize(QSize(16, 16));
  const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileIcon,
                                             QStyle::SP_FileDialogContentsView,
                                             QStyle::SP_FileDialogDetailedView,
                                             QStyle::SP_FileDialogListView,
                                             QStyle::SP_DirIcon,
                                             QStyle::SP_DirOpenIcon,
                                             QStyle::SP_DriveCDIcon,
                                             QStyle::SP_DriveHDIcon,
                                             QStyle::SP_ComputerIcon,
                                             QStyle::SP_DesktopIcon,
                                             QStyle::SP_MessageBoxInformation};
  for (const QStyle::StandardPixmap picture : pictures) {
    auto *button = new QToolButton(toolBar);
    button->setIcon(window.style()->standardIcon(picture));
    button->setAutoRaise(true);
    toolBar->addWidget(button);
  }
  window.addToolBar(Qt::TopToolBarArea, toolBar);

  auto *splitter = new QSplitter(Qt::Horizontal, &window);
  splitter->addWidget(listView(splitter, {"CD", "Popis", "Majitel"}));
  splitter->addWidget(listView(splitter, {QString::fromUtf8("Název"), "Velikost", "Datum", "Atribut"}));
  splitter->setSizes({160, 448});
  window.setCentralWidget(splitter);

  for (int i = 0; i < 2; ++i) {
    auto *panel = new QLabel(window.statusBar());
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    window.statusBar()->addWidget(panel, i);
  }
  window.show();
  return app.exec();
}
