// The delete confirmation: the answer each way of closing leaves in DeleteConfirmed, and the keys.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "ui/delete_confirmation/delete_confirmation.h"

namespace {

// What the user does while the dialog is open.
enum class Action { ClickAno, ClickNe, CloseBox, Enter, EscapeThenCloseBox };

}  // namespace

Q_DECLARE_METATYPE(Action)

namespace {

// The key goes where the keyboard would deliver it: to the widget that has the focus.
void pressKey(Qt::Key key) {
  QWidget *target = QApplication::focusWidget();
  QVERIFY2(target, "nothing has the keyboard focus");
  QTest::keyClick(target, key);
}

// Shows the dialog modally as the shelf does and runs `steps` inside its event loop. Returns false
// when the dialog had to be closed by the test because the steps did not close it.
bool runModal(TForm7 &dialog, const std::function<void()> &steps) {
  bool leftOpen = false;
  QTimer::singleShot(0, &dialog, [&] {
    // The user acts once the window has come up and holds the keyboard.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    steps();  // every action answers at once, so the dialog is closed by now if it ever will be
    if (!dialog.isVisible()) return;
    leftOpen = true;
    dialog.close();
  });
  dialog.exec();
  return !leftOpen;
}

}  // namespace

class DeleteConfirmationTest : public QObject {
  Q_OBJECT

 private slots:
  void answer_data();
  void answer();
  void focusReturnsToTheLastButton();
  void focusFrameShowsAtTheFirstOpening();
  void wideEnoughForItsTitle();
};

void DeleteConfirmationTest::answer_data() {
  QTest::addColumn<bool>("before");
  QTest::addColumn<Action>("action");
  QTest::addColumn<bool>("after");

  QTest::newRow("Ano after false") << false << Action::ClickAno << true;
  QTest::newRow("Ano after true") << true << Action::ClickAno << true;
  QTest::newRow("Ne after true") << true << Action::ClickNe << false;
  QTest::newRow("Ne after false") << false << Action::ClickNe << false;
  // The shelf sets the flag to false first, so the close box deletes nothing.
  QTest::newRow("close box after false") << false << Action::CloseBox << false;
  QTest::newRow("close box leaves true alone") << true << Action::CloseBox << true;
  QTest::newRow("Enter at the first opening answers Ano") << false << Action::Enter << true;
  QTest::newRow("Escape neither answers nor closes") << true << Action::EscapeThenCloseBox << true;
}

void DeleteConfirmationTest::answer() {
  QFETCH(bool, before);
  QFETCH(Action, action);
  QFETCH(bool, after);

  TForm7 dialog;  // a fresh dialog: this is its first opening
  DeleteConfirmed = before;
  bool openAfterEscape = false;
  const bool closedByUser = runModal(dialog, [&] {
    switch (action) {
      case Action::ClickAno:
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        break;
      case Action::ClickNe:
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        break;
      case Action::CloseBox:
        dialog.close();
        break;
      case Action::Enter:
        pressKey(Qt::Key_Return);
        break;
      case Action::EscapeThenCloseBox:
        pressKey(Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        dialog.close();
        break;
    }
  });

  QVERIFY2(closedByUser, "the action did not close the dialog");
  QCOMPARE(DeleteConfirmed, after);
  if (action == Action::EscapeThenCloseBox) QVERIFY2(openAfterEscape, "Escape closed the dialog");
}

// Enter answers with the button that had the focus when the dialog was last closed.
void DeleteConfirmationTest::focusReturnsToTheLastButton() {
  TForm7 dialog;
  DeleteConfirmed = true;
  QVERIFY(runModal(dialog, [] {
    pressKey(Qt::Key_Tab);  // from "Ano" to "Ne", the next in tab order
    pressKey(Qt::Key_Return);
  }));
  QCOMPARE(DeleteConfirmed, false);

  DeleteConfirmed = true;
  QWidget *focused = nullptr;
  QVERIFY(runModal(dialog, [&] {
    focused = QApplication::focusWidget();
    pressKey(Qt::Key_Enter);
  }));
  QCOMPARE(focused, dialog.Button2);
  QCOMPARE(DeleteConfirmed, false);

  // A mouse click moves the focus too: the next Enter says "Ano".
  QVERIFY(runModal(dialog, [&] { QTest::mouseClick(dialog.Button1, Qt::LeftButton); }));
  DeleteConfirmed = false;
  QVERIFY(runModal(dialog, [] { pressKey(Qt::Key_Return); }));
  QCOMPARE(DeleteConfirmed, true);
}

// Enter answers "Ano" at once, so "Ano" wears the focus frame from the first opening on: drawn
// with the focus, it differs from itself drawn without. The frame used to show only after a Tab.
void DeleteConfirmationTest::focusFrameShowsAtTheFirstOpening() {
  TForm7 dialog;
  QImage focused;
  QImage unfocused;
  QVERIFY(runModal(dialog, [&] {
    QCOMPARE(QApplication::focusWidget(), dialog.Button1);
    focused = dialog.Button1->grab().toImage();
    dialog.Button2->setFocus(Qt::MouseFocusReason);
    unfocused = dialog.Button1->grab().toImage();
    dialog.close();
  }));
  QVERIFY(!focused.isNull());
  QVERIFY2(focused != unfocused, "no focus frame on \"Ano\" at the first opening");
}

// The window manager draws the title between its buttons: the window leaves room for the
// title in the desktop's font, bold, with three buttons on either side, and keeps its contents in
// its middle.
void DeleteConfirmationTest::wideEnoughForItsTitle() {
  TForm7 dialog;
  QFont titleFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  QVERIFY(dialog.width() >= title.horizontalAdvance(dialog.windowTitle()) + 6 * title.height());
  QVERIFY(dialog.width() >= 201);
  // As designed, 16 pixels before "Ano" and 13 after "Ne".
  const int left = dialog.Button1->x();
  const int right = dialog.width() - dialog.Button2->geometry().right() - 1;
  QVERIFY2(std::abs(left - right - 3) <= 1, qPrintable(QString("margins %1 and %2").arg(left).arg(right)));
  QCOMPARE(dialog.Label1->x(), left);
}

QTEST_MAIN(DeleteConfirmationTest)
#include "delete_confirmation_test.moc"
