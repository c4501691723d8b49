// The message boxes and the guard that ends a handler at an input/output error.
#include "ui/controls/error_box.h"
#include "platform/io_error.h"
#include "ui/controls/design_font.h"
#include "ui/controls/title_width.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { ui::setMessageBoxHook(nullptr); }
  void fullStopRule_data();
  void fullStopRule();
  void guardEndsHandlerAndShowsMessage_data();
  void guardEndsHandlerAndShowsMessage();
  void guardLetsOtherErrorsPass();
  void guardedConnectionEndsTheHandler();
  void boxHasCaptionIconAndOneButton_data();
  void boxHasCaptionIconAndOneButton();
};

void ErrorBoxTest::fullStopRule_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter") << "Disk full"
                          << "Disk full.";
  QTest::newRow("digit") << "I/O error 5"
                         << "I/O error 5.";
  QTest::newRow("upper case") << "ERROR X"
                              << "ERROR X.";
  QTest::newRow("accented letter") << QString::fromUtf8("Chyba č") << QString::fromUtf8("Chyba č.");
  QTest::newRow("full stop") << "x."
                             << "x.";
  QTest::newRow("exclamation") << "x!"
                               << "x!";
  QTest::newRow("parenthesis") << "x)"
                               << "x)";
  QTest::newRow("blank") << "x "
                         << "x ";
  QTest::newRow("comma") << "x,"
                         << "x,";
  QTest::newRow("empty") << ""
                         << "";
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
  ui::setMessageBoxHook([&](ui::BoxKind kind, const QString &text) {
    QCOMPARE(kind, ui::BoxKind::Error);
    boxes << text;
  });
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
  ui::setMessageBoxHook([](ui::BoxKind, const QString &) { QFAIL("no box for a fault"); });
  bool passed = false;
  try {
    ui::runGuarded(nullptr, [] { throw std::logic_error("fault"); });
  } catch (const std::logic_error &) {
    passed = true;
  }
  QVERIFY(passed);
}

namespace {

// A window whose handler takes the signal's argument, and fails on the text "fail".
class HandlerOwner : public QWidget {
 public:
  QStringList taken;
  void take(const QString &text) {
    if (text == "fail") throw platform::IoError(101);
    taken << text;
  }
};

}  // namespace

// A connected handler is guarded as runGuarded guards it: the box shows the error and the next
// signal reaches the handler again. Handlers that take the signal's arguments get them.
void ErrorBoxTest::guardedConnectionEndsTheHandler() {
  QStringList boxes;
  ui::setMessageBoxHook([&](ui::BoxKind, const QString &text) { boxes << text; });
  HandlerOwner owner;
  QLineEdit field;
  int plainCalls = 0;
  ui::connectGuarded(&field, &QLineEdit::textChanged, &owner, &HandlerOwner::take);
  ui::connectGuarded(&field, &QLineEdit::textChanged, &owner, [&] {
    ++plainCalls;
    throw platform::IoError(2);
  });
  field.setText("a");
  field.setText("fail");
  field.setText("b");
  QCOMPARE(owner.taken, QStringList({"a", "b"}));
  QCOMPARE(plainCalls, 3);
  QCOMPARE(boxes, QStringList({"File not found.", "Disk full.", "File not found.", "File not found."}));
}

void ErrorBoxTest::boxHasCaptionIconAndOneButton_data() {
  QTest::addColumn<bool>("error");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("icon");
  QTest::newRow("error box") << true << "Disk full." << int(QMessageBox::Critical);
  // An information box shows its text as it is: the full-stop rule is the error box's.
  QTest::newRow("information box") << false << "Disk full" << int(QMessageBox::Information);
}

void ErrorBoxTest::boxHasCaptionIconAndOneButton() {
  QFETCH(bool, error);
  QFETCH(QString, shown);
  QFETCH(int, icon);
  QString title, text;
  int boxIcon = QMessageBox::NoIcon;
  int buttons = -1;
  QString family;
  int width = 0;
  ui::useDesignFamilyEverywhere();  // as the program's start does
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QVERIFY(box);
    title = box->windowTitle();
    text = box->text();
    boxIcon = box->icon();
    buttons = int(box->buttons().size());
    family = box->findChild<QLabel *>("qt_msgbox_label")->fontInfo().family();
    width = box->width();
    QTest::keyClick(box, Qt::Key_Return);
  });
  if (error)
    ui::showErrorBox(nullptr, "Disk full");
  else
    ui::showInformationBox(nullptr, "Disk full");
  QCOMPARE(title, QString("Diskarta"));
  QCOMPARE(text, shown);
  QCOMPARE(boxIcon, icon);
  QCOMPARE(buttons, 1);
  // The face of the windows, not the desktop's default that the boxes once had; and the width
  // the title needs, where a short text would make the box too narrow for it.
  QCOMPARE(family, QFontInfo(ui::designFont(13)).family());
  QVERIFY2(width >= ui::windowWidthForTitle(title), qPrintable(QString::number(width)));
}

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
