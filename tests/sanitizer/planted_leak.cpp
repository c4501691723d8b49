// A program with one planted leak, for checking the sanitizer set-up itself: run as
// `planted_leak handler` it leaks in a handler called from Qt's event loop, as `planted_leak
// slot` in a Qt Test slot, and as `planted_leak none` it leaks nothing. The suite's leak
// suppressions must let the first two be reported and the third pass quietly.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

// Where the planted block is put and dropped, so that no compiler removes the allocation.
void *volatile g_sink = nullptr;

[[gnu::noinline]] void plantedLeakInHandler() {
  g_sink = new char[4096];
  g_sink = nullptr;
}

class PlantedLeakTest : public QObject {
  Q_OBJECT

 private slots:
  void plantedLeakInTestSlot() {
    g_sink = new char[4096];
    g_sink = nullptr;
  }
};

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const char *mode = argc > 1 ? argv[1] : "none";
  if (std::strcmp(mode, "slot") == 0) {
    PlantedLeakTest test;
    char *testArgv[] = {argv[0], nullptr};
    return QTest::qExec(&test, 1, testArgv);
  }
  // A window shown and a handler run from the loop: what every window of the program does.
  QWidget window;
  window.show();
  QTimer::singleShot(0, &app, [&] {
    if (std::strcmp(mode, "handler") == 0) plantedLeakInHandler();
    app.quit();
  });
  return app.exec();
}

#include "planted_leak.moc"
