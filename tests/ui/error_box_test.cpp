// The standard error box and the guard that ends a handler at an input/output error.
#include "platform/io_error.h"
#include "ui/controls/error_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { ui::setErrorBoxHook(nullptr); }
  void fullStopRule_data();
  void fullStopRule();
  void guardEndsHandlerAndShowsMessage_data();
  void guardEndsHandlerAndShowsMessage();
  void guardLetsOtherErrorsPass();
  void boxHasCaptionIconAndOneButton();
};

void ErrorBoxTest::fullStopRule_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter") << "Disk full" << "Disk full.";
  QTest::newRow("digit") << "I/O error 5" << "I/O error 5.";
  QTest::newRow("upper case") << "ERROR X" << "ERROR X.";
  QTest::newRow("accented letter") << QString::fromUtf8("Chyba č") << QString::fromUtf8("Chyba č.");
  QTest::newRow("full stop") << "x." << "x.";
  QTest::newRow("exclamation") << "x!" << "x!";
  QTest::newRow("parenthesis") << "x)" << "x)";
  QTest::newRow("blank") << "x " << "x ";
  QTest::newRow("comma") << "x," << "x,";
  QTest::newRow("empty") << "" << "";
}

void ErrorBoxTest::fullStopRule() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(ui::errorBoxText(message), shown);
}

void ErrorBoxTest::guardEndsHandlerAndShowsMessage_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("shown");
  QTest::newRow("file not found") << 2 << "File not found.";
  QTest::newRow("disk full") << 101 << "Disk full.";
  QTest::newRow("other code") << 42 << "I/O error 42.";
}

void ErrorBoxTest::guardEndsHandlerAndShowsMessage() {
  QFETCH(int, code);
  QFETCH(QString, shown);
  QStringList boxes;
  ui::setErrorBoxHook([&](const QString &text) { boxes << text; });
  bool firstStep = false, laterStep = false;
  const bool finished = ui::runGuarded(nullptr, [&] {
    firstStep = true;
    throw platform::IoError(code);
    laterStep = true;
  });
  QVERIFY(!finished);
  QVERIFY(firstStep);
  QVERIFY(!laterStep);
  QCOMPARE(boxes, QStringList{shown});

  // A handler that ends normally shows nothing, and the program goes on with it.
  boxes.clear();
  QVERIFY(ui::runGuarded(nullptr, [&] { laterStep = true; }));
  QVERIFY(laterStep);
  QVERIFY(boxes.isEmpty());
}

// Only input/output errors are the guard's; anything else is a fault and must not be hidden.
void ErrorBoxTest::guardLetsOtherErrorsPass() {
  ui::setErrorBoxHook([](const QString &) { QFAIL("no box for a fault"); });
  bool passed = false;
  try {
    ui::runGuarded(nullptr, [] { throw std::logic_error("fault"); });
  } catch (const std::logic_error &) {
    passed = true;
  }
  QVERIFY(passed);
}

void ErrorBoxTest::boxHasCaptionIconAndOneButton() {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = -1;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QVERIFY(box);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = int(box->buttons().size());
    QTest::keyClick(box, Qt::Key_Return);
  });
  ui::showErrorBox(nullptr, "Disk full");
  QCOMPARE(title, QString("Diskarta"));
  QCOMPARE(text, QString("Disk full."));
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons, 1);
}

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
