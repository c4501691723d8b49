// The About dialog, for what can go wrong with it: a text that comes out cut, joined, trimmed or
// garbled, a text that cannot be changed but also not scrolled through to its last line, and a
// dialog that does not close at the close box or does not come back at the next opening.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>

#include "ui/about/about_dialog.h"
#include "ui/controls/program_info.h"

namespace {

// The lines of the text that the view shows between its top and bottom edge.
QSet<int> visibleLines(QPlainTextEdit *memo) {
  QSet<int> lines;
  const QRect view = memo->viewport()->rect();
  for (int y = view.top(); y <= view.bottom(); y += 2)
    lines.insert(memo->cursorForPosition(QPoint(0, y)).blockNumber());
  return lines;
}

// Scrolls the text from its top to its end a step at a time; every line that came into view.
QSet<int> linesSeenScrolling(QPlainTextEdit *memo) {
  QScrollBar *bar = memo->verticalScrollBar();
  QSet<int> seen;
  for (int value = bar->minimum(); value <= bar->maximum(); value += std::max(1, bar->singleStep())) {
    bar->setValue(value);
    seen += visibleLines(memo);
  }
  bar->setValue(bar->maximum());
  return seen + visibleLines(memo);
}

}  // namespace

class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void textIsWhole();
  void textCannotBeChanged();
  void scrollsToEveryLine_data();
  void scrollsToEveryLine();
  void closesAtTheCloseBoxAndComesBack();
};

// The view holds the notes line for line, blanks at either end and blank lines kept; the letters
// are the Czech letters, not the bytes of another encoding; the addresses are filled in.
void AboutDialogTest::textIsWhole() {
  TAbout dialog;
  const QStringList lines = TAbout::noteLines();
  QCOMPARE(lines.size(), 17);
  const QTextDocument *document = dialog.Memo1->document();
  QCOMPARE(document->blockCount(), lines.size());
  for (int i = 0; i < lines.size(); ++i) QCOMPARE(document->findBlockByNumber(i).text(), lines[i]);

  const QString text = dialog.Memo1->toPlainText();
  QVERIFY(text.startsWith(QStringLiteral("Je to zatím jenom pokus o prohledávač CD bez mechniky CD\n")));
  for (const QChar c : text) {
    QVERIFY2(c != QChar::ReplacementCharacter && (c == '\n' || c.isPrint()),
             qPrintable(QString("character U+%1 in the text").arg(c.unicode(), 4, 16, QChar('0'))));
    // Text decoded with the wrong code page shows letters that Czech does not have (Ã, Å, Ä, Â...).
    QVERIFY2(c.unicode() < 0x80 || QStringLiteral("áčďéěíňóřšťúůýžČŠŽ").contains(c),
             qPrintable(QString("%1 is no letter of the notes").arg(c)));
  }
  const QString email = QString::fromUtf8(ui::kContactEmail);
  const QString homePage = QString::fromUtf8(ui::kHomePage);
  QVERIFY(email.contains('@') && !email.contains(' '));
  QVERIFY(homePage.startsWith("https://") || homePage.startsWith("http://"));
  QVERIFY(lines[14].contains(" " + email + " "));
  QVERIFY(lines[16].endsWith("  " + homePage));
}

void AboutDialogTest::textCannotBeChanged() {
  TAbout dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QPlainTextEdit *memo = dialog.Memo1;
  const QString before = memo->toPlainText();

  memo->setFocus();
  QTest::keyClicks(memo, "abc");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClick(memo, Qt::Key_Delete);
  QTest::keyClick(memo, Qt::Key_Backspace);
  QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(memo->toPlainText(), before);

  // ...but it can be selected with the keyboard, for copying.
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(memo->textCursor().selectedText().size(), before.size());
}

void AboutDialogTest::scrollsToEveryLine_data() {
  QTest::addColumn<QSize>("size");
  QTest::newRow("as designed") << QSize();
  QTest::newRow("made small") << QSize(160, 80);
}

// The text fills the window at any size, does not fit into it, and scrolls vertically until every
// line has been in view, the last one included; a long line is broken at the window's width
// rather than scrolled sideways.
void AboutDialogTest::scrollsToEveryLine() {
  QFETCH(QSize, size);
  TAbout dialog;
  if (size.isValid()) dialog.resize(size);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QCoreApplication::processEvents();
  QPlainTextEdit *memo = dialog.Memo1;
  QCOMPARE(memo->geometry(), dialog.rect());

  QScrollBar *bar = memo->verticalScrollBar();
  QVERIFY(bar->isVisible());
  QVERIFY(bar->maximum() > 0);
  QVERIFY(!visibleLines(memo).contains(16));
  const QSet<int> seen = linesSeenScrolling(memo);
  for (int line = 0; line < memo->document()->blockCount(); ++line)
    QVERIFY2(seen.contains(line), qPrintable(QString("line %1 never came into view").arg(line + 1)));
  QVERIFY(!visibleLines(memo).contains(0));

  QVERIFY(!memo->horizontalScrollBar()->isVisible());
  if (size.isValid()) QVERIFY(memo->document()->findBlockByNumber(9).layout()->lineCount() > 1);
}

// As the About button shows it: modally, until the close box closes it; the one instance then
// lives on and opens again, still whole.
void AboutDialogTest::closesAtTheCloseBoxAndComesBack() {
  QPointer<TAbout> dialog = new TAbout;
  const QString text = dialog->Memo1->toPlainText();
  for (int opening = 1; opening <= 2; ++opening) {
    bool wasModal = false;
    QTimer::singleShot(0, dialog.data(), [&] {
      wasModal = QTest::qWaitForWindowExposed(dialog) && QApplication::activeModalWidget() == dialog;
      dialog->windowHandle()->close();  // what the window manager does at a click on the close box
    });
    dialog->exec();
    QVERIFY2(!dialog.isNull(), qPrintable(QString("the dialog was deleted at closing %1").arg(opening)));
    QVERIFY(wasModal);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->Memo1->toPlainText(), text);
  }
  delete dialog;
}

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
