// The read-only view of hit lines: lines, scrolling, selection by keyboard and mouse, copying.
#include "ui/controls/text_lines_view.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QtTest>

class TextLinesViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void holdsTheLinesGiven();
  void keyboardSelects_data();
  void keyboardSelects();
  void mouseSelects();
  void copiesTheSelection();
  void scrollsLineByLineToTheEnd();
  void horizontalRangeCoversTheWidestLine();
  void sourceWithLooseLengthBoundsMeasuresTheSameLines();

 private:
  QPoint pointAt(int line, int column) const;
  ui::TextLinesView *m_view = nullptr;
};

namespace {
const QStringList kLines = {QString::fromUtf8("CD \\\\ Žďár backup\\kůň.txt"), "CD \\\\ b.txt",
                            QString::fromUtf8("CD \\\\ Přihláška.doc")};
}  // namespace

void TextLinesViewTest::init() {
  m_view = new ui::TextLinesView;
  m_view->resize(300, 120);
  m_view->setLines(kLines);
  m_view->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_view));
  m_view->setFocus();
}

void TextLinesViewTest::cleanup() {
  delete m_view;
  m_view = nullptr;
}

QPoint TextLinesViewTest::pointAt(int line, int column) const {
  const QFontMetrics metrics = m_view->fontMetrics();
  const int x = 4 + metrics.horizontalAdvance(m_view->lines()[line].left(column));
  return {x, line * metrics.lineSpacing() + metrics.lineSpacing() / 2};
}

void TextLinesViewTest::holdsTheLinesGiven() {
  QCOMPARE(m_view->lineCount(), 3);
  QCOMPARE(m_view->toPlainText(), kLines.join(u'\n'));
  QVERIFY(m_view->selectedText().isEmpty());
  m_view->clear();
  QCOMPARE(m_view->lineCount(), 0);
  QVERIFY(m_view->toPlainText().isEmpty());
  // Keys and clicks on an empty view do nothing harmful.
  QTest::keyClick(m_view, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
  QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, {40, 40});
  QVERIFY(m_view->selectedText().isEmpty());
}

void TextLinesViewTest::keyboardSelects_data() {
  QTest::addColumn<QList<int>>("keys");  // Qt key codes, each pressed with Shift
  QTest::addColumn<QString>("selected");
  QTest::newRow("three to the right") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "CD ";
  QTest::newRow("to the end of the line") << QList<int>{Qt::Key_End} << kLines[0];
  QTest::newRow("down a line") << QList<int>{Qt::Key_Down} << kLines[0] + "\n";
  QTest::newRow("right past a line end") << QList<int>{Qt::Key_End, Qt::Key_Right, Qt::Key_Right} << kLines[0] + "\nC";
  QTest::newRow("down and back left") << QList<int>{Qt::Key_Down, Qt::Key_Left} << kLines[0];
  QTest::newRow("page down stops at the last line")
      << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End} << kLines.join(u'\n');
}

void TextLinesViewTest::keyboardSelects() {
  QFETCH(QList<int>, keys);
  QFETCH(QString, selected);
  for (const int key : keys) QTest::keyClick(m_view, Qt::Key(key), Qt::ShiftModifier);
  QCOMPARE(m_view->selectedText(), selected);
  // A move without Shift ends the selection.
  QTest::keyClick(m_view, Qt::Key_Home);
  QVERIFY(m_view->selectedText().isEmpty());
  QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(m_view->selectedText(), kLines.join(u'\n'));
}

void TextLinesViewTest::mouseSelects() {
  // Press in "Žďár", drag into the second line; then Shift+click in the third extends.
  QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, pointAt(0, 6));
  QMouseEvent move(QEvent::MouseMove, pointAt(1, 4), m_view->viewport()->mapToGlobal(pointAt(1, 4)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_view->viewport(), &move);
  QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, pointAt(1, 4));
  QCOMPARE(m_view->selectedText(), kLines[0].mid(6) + "\nCD \\");
  QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(2, 9));
  QCOMPARE(m_view->selectedText(), kLines[0].mid(6) + "\n" + kLines[1] + "\n" + kLines[2].left(9));
  // A plain click places the cursor and ends the selection.
  QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointAt(1, 2));
  QVERIFY(m_view->selectedText().isEmpty());
}

void TextLinesViewTest::copiesTheSelection() {
  QApplication::clipboard()->setText("before");
  QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QString("before"));  // nothing selected: kept
  QTest::keyClick(m_view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(m_view, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), kLines[0] + "\n" + kLines[1]);
  QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(m_view, Qt::Key_Insert, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), kLines.join(u'\n'));
}

void TextLinesViewTest::scrollsLineByLineToTheEnd() {
  QStringList many;
  for (int i = 0; i < 30000; ++i) many << QString("CD \\\\ line %1").arg(i);
  m_view->setLines(many);
  const int visible = m_view->viewport()->height() / m_view->fontMetrics().lineSpacing();
  QCOMPARE(m_view->verticalScrollBar()->maximum(), 30000 - visible);
  QCOMPARE(m_view->firstVisibleLine(), 0);
  QTest::keyClick(m_view, Qt::Key_PageDown);
  QTest::keyClick(m_view, Qt::Key_PageDown);
  QCOMPARE(m_view->firstVisibleLine(), visible + 1);  // the cursor went down two pages, to the last line in view
  QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(m_view->firstVisibleLine(), 30000 - visible);
  QTest::keyClick(m_view, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(m_view->firstVisibleLine(), 0);
  QCOMPARE(m_view->selectedText(), many.join(u'\n'));
  // New lines start at the top again, with nothing selected.
  m_view->verticalScrollBar()->setValue(500);
  m_view->setLines(kLines);
  QCOMPARE(m_view->firstVisibleLine(), 0);
  QVERIFY(m_view->selectedText().isEmpty());
}

void TextLinesViewTest::horizontalRangeCoversTheWidestLine() {
  QCOMPARE(m_view->horizontalScrollBar()->maximum(),
           std::max(0, m_view->fontMetrics().horizontalAdvance(kLines[0]) + 8 - m_view->viewport()->width()));
  const QString wide = QString(400, u'W');
  m_view->setLines({"short", wide});
  QVERIFY(m_view->horizontalScrollBar()->maximum() > 0);
  QCOMPARE(m_view->horizontalScrollBar()->maximum(),
           m_view->fontMetrics().horizontalAdvance(wide) + 8 - m_view->viewport()->width());
  // The cursor at the end of the wide line brings that end into view.
  QTest::keyClick(m_view, Qt::Key_Down);
  QTest::keyClick(m_view, Qt::Key_End);
  QCOMPARE(m_view->horizontalScrollBar()->value(), m_view->horizontalScrollBar()->maximum());
}

namespace {

// Lines of a list, told with bounds of their lengths that are too large by up to 90 characters.
class LooseBoundSource : public ui::TextLineSource {
 public:
  explicit LooseBoundSource(QStringList lines) : m_lines(std::move(lines)) {}
  int lineCount() const override { return int(m_lines.size()); }
  QString line(int index) const override { return m_lines[index]; }
  qsizetype lineLengthBound(int index) const override { return m_lines[index].size() + index * 37 % 91; }

 private:
  QStringList m_lines;
};

}  // namespace

// The horizontal range is first set from the widths of the 64 lines with the most characters,
// whatever the bounds a source gives for lengths. Here the widest line in pixels is not among
// them: lines of many narrow letters have more characters.
void TextLinesViewTest::sourceWithLooseLengthBoundsMeasuresTheSameLines() {
  QStringList lines;
  for (int i = 0; i < 300; ++i) lines << QString(40 + i % 7, u'i') + QString(i % 13, u'M');
  lines.insert(150, QString(35, u'W'));
  m_view->setLines(lines);
  const int exact = m_view->horizontalScrollBar()->maximum();
  m_view->setSource(std::make_shared<LooseBoundSource>(lines));
  QCOMPARE(m_view->horizontalScrollBar()->maximum(), exact);
  QCOMPARE(m_view->lines(), lines);
  // Neither saw the widest line, which is not among the longest.
  QVERIFY(exact < m_view->fontMetrics().horizontalAdvance(lines[150]) + 8 - m_view->viewport()->width());
}

QTEST_MAIN(TextLinesViewTest)
#include "text_lines_view_test.moc"
