// The About dialog: its seventeen lines word for word, a text that cannot be changed, and scrolling.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "ui/Unit5/about_dialog.h"
#include "ui/controls/program_info.h"

class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void line_data();
  void line();
  void textCannotBeChanged();
  void scrollsAndWrapsWhenSmall();
};

void AboutDialogTest::line_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("text");

  const QString lines[] = {
      QStringLiteral("Je to zatím jenom pokus o prohledávač CD bez mechniky CD"),  // "mechniky" as the author wrote it
      QString(),
      QStringLiteral("Ovládání: myší, a klávesama šipky, Enter a BackSpace"),
      QString(),
      QStringLiteral("hodlám dodělat:"),
      QString(),
      QStringLiteral("1) hledání na více vybraných (všech) CD (zatím funguje z "),
      QStringLiteral("aktuálního CD)"),
      QString(),
      QStringLiteral("2) dávkové kopírování z více CD (něco se najde i navíce CD a "),
      QStringLiteral("   zkopírování na disk se provede výzvami na vkládání CDček)"),
      QString(),
      QStringLiteral("3) mozna propojeni s DB co kde je "),
      QString(),
      QStringLiteral("pište na %1 své kritiky a návrhy").arg(ui::kContactEmail),
      QString(),
      QStringLiteral("Domovská stránka:  %1").arg(ui::kHomePage),
  };
  int index = 0;
  for (const QString &text : lines) {
    QTest::addRow("line %d", index + 1) << index << text;
    ++index;
  }
}

// Each line is one paragraph of the text, blanks at either end kept.
void AboutDialogTest::line() {
  QFETCH(int, index);
  QFETCH(QString, text);
  TAbout dialog;
  const QTextDocument *document = dialog.Memo1->document();
  QCOMPARE(document->blockCount(), 17);
  QCOMPARE(document->findBlockByNumber(index).text(), text);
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

void AboutDialogTest::scrollsAndWrapsWhenSmall() {
  TAbout dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QPlainTextEdit *memo = dialog.Memo1;
  QCOMPARE(memo->geometry(), dialog.rect());  // the text fills the window

  // Seventeen lines do not fit into the designed height: the vertical bar scrolls them.
  QScrollBar *bar = memo->verticalScrollBar();
  QVERIFY(bar->isVisible());
  QVERIFY(bar->maximum() > 0);
  bar->setValue(bar->maximum());
  QVERIFY(memo->cursorForPosition(QPoint(0, 0)).blockNumber() > 0);  // the top line is no longer the first

  // Made smaller, the window is still all text, and a long line is broken at the window's width
  // rather than scrolled sideways (at the designed width, it depends on the face whether it fits).
  dialog.resize(160, 80);
  QCOMPARE(memo->geometry(), dialog.rect());
  QCoreApplication::processEvents();
  const QTextBlock longLine = memo->document()->findBlockByNumber(9);
  QVERIFY(longLine.layout()->lineCount() > 1);
  QVERIFY(!memo->horizontalScrollBar()->isVisible());
}

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
