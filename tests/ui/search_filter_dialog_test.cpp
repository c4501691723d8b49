// The search dialog's filter: the toggle leaves the designed look alone while the row is hidden,
// the row narrows the search in both modes, in the open catalog and over every catalog, the
// number of hits says that a filter was on, and a field that cannot be read stops the search.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>

#include "catalog/records.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/search/filter_row.h"
#include "ui/search/search_dialog.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_lines_view.h"
#include "ui/controls/up_down.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::writeCatalog;

void writeShelf() {
  writeCatalog("CD1.cd", concat({{"Popis", "Majitel"},
                                 fileEntry("README.TXT", "10", "24.12.1999 13:45:02"),
                                 dirEntry("A"),
                                 fileEntry("a1.txt", "2000000", "1.1.2021"),
                                 fileEntry("foto.jpg", "3000", "nikdy"),
                                 {""},
                                 fileEntry("z.exe", "1024", "1.1.2000"),
                                 {""}}));
  writeCatalog("CD2.cd", concat({{"Druhý", "Majitel"},
                                 fileEntry("b.txt", "5", "1.6.2010"),
                                 dirEntry("B"),
                                 fileEntry("b.jpg", "2000000", "1.6.2010"),
                                 {""},
                                 {""}}));
}

void openCatalog(const std::string &name) {
  ui::ListControl *shelf = Form1->ListView2;
  for (int i = 0; i < shelf->rowCount(); ++i)
    if (shelf->row(i).caption == name) shelf->setSelectedRow(i);
  Form1->ListView2DblClick();
}

ui::FilterRow *row() { return FormFind->filterRow; }

// Every filter field back to empty, the row shown or hidden.
void resetFilter(bool shown) {
  for (QLineEdit *field :
       {row()->EditBez, row()->EditSizeFrom, row()->EditSizeTo, row()->EditDateFrom, row()->EditDateTo})
    field->clear();
  row()->ComboType->setCurrentIndex(0);
  row()->CheckFiles->setChecked(false);
  row()->CheckDirs->setChecked(false);
  row()->ToolButton_Filtr->setChecked(shown);
}

// The hits as "CD \\ path and name", sorted: the picture mode's list orders rows by catalog only.
QStringList hits(bool pictures) {
  QStringList lines;
  if (pictures) {
    const ui::ListControl *list = FormFind->ListView1;
    for (int i = 0; i < list->rowCount(); ++i) {
      const ui::ListRow &r = list->row(i);
      lines << QString::fromStdString(r.caption + " \\\\ " + r.subItems.at(0) + r.subItems.at(1));
    }
  } else {
    lines = FormFind->Memo1->lines();
  }
  lines.sort();
  return lines;
}

void search(bool pictures, bool everyCatalog) {
  catalog::CurrentPath.clear();
  FormFind->Edit1->setText("*.*");
  FormFind->CheckBox1->setChecked(pictures);
  FormFind->CheckBox2->setChecked(everyCatalog);
  FormFind->Button_HledejClick();
  QTRY_VERIFY_WITH_TIMEOUT(!FormFind->shelfSearchRunning(), 20000);
}

// The bounds of the controls the design places, and of the toggle.
QList<QRect> designedLook() {
  QList<QRect> look;
  for (QWidget *w :
       std::initializer_list<QWidget *>{FormFind->Edit1, FormFind->Button_Hledej, FormFind->CheckBox1, FormFind->Label2,
                                        FormFind->Edit3, FormFind->Label3, FormFind->Edit4, FormFind->Label1,
                                        FormFind->Edit2, FormFind->ListView1, FormFind->Memo1, FormFind->CheckBox2})
    look << w->geometry();
  return look;
}

}  // namespace

class SearchFilterDialogTest : public QObject {
  Q_OBJECT

 private:
  WindowTestScope *m_scope = nullptr;

 private slots:
  void initTestCase() {
    m_scope = new WindowTestScope;
    QVERIFY(m_scope->valid());
    writeShelf();
    ui::createWindows();
    openCatalog("CD1");
    QCOMPARE(catalog::RecordCount, 7);
    FormFind->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormFind));
  }

  void cleanupTestCase() { delete m_scope; }

  void init() { resetFilter(false); }

  // Hidden, the row takes no room: every designed control keeps its bounds at every size, and
  // the toggle sits in the second row's gap, whole, over no other control. Shown, the row lies
  // between the second row and the result areas, above the big label; hidden again, all is back.
  void theHiddenRowLeavesTheDesignedLook_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size") << FormFind->designedSize();
    QTest::newRow("the minimum") << FormFind->minimumSize();
    QTest::newRow("larger") << QSize(900, 500);
  }

  void theHiddenRowLeavesTheDesignedLook() {
    QFETCH(QSize, size);
    QToolButton *toggle = row()->ToolButton_Filtr;
    const QSize minimumWithoutRow = FormFind->minimumSize();
    QCOMPARE(toggle->text(), QString("Filtr"));
    FormFind->resize(size);
    QTRY_COMPARE(FormFind->size(), size);
    QVERIFY(row()->isHidden());
    QCOMPARE(FormFind->Memo1->geometry(), QRect(0, 64, size.width(), size.height() - 65));
    QCOMPARE(FormFind->ListView1->geometry(), QRect(0, 69, size.width(), size.height() - 69));
    const QList<QRect> designed = designedLook();

    // In the dialog's face, its caption whole, and the largest number of hits still whole.
    QCOMPARE(toggle->font(), FormFind->font());
    QVERIFY(toggle->fontMetrics().horizontalAdvance(toggle->text()) < toggle->width());
    QVERIFY(toggle->x() > FormFind->UpDown1->geometry().right());
    QVERIFY(toggle->geometry().right() < FormFind->Label3->x());
    QVERIFY(FormFind->Edit4->width() > FormFind->Edit4->fontMetrics().horizontalAdvance("30000"));
    for (QWidget *other : FormFind->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      if (other == toggle || other->isHidden() || other == FormFind->Label1 || other == FormFind->Memo1 ||
          other == FormFind->ListView1)
        continue;
      QVERIFY2(!other->geometry().intersects(toggle->geometry()), qPrintable(other->objectName()));
    }
    QVERIFY(toggle->geometry().bottom() < FormFind->Memo1->y());

    toggle->setChecked(true);
    QVERIFY(row()->isVisible());
    QCOMPARE(row()->y(), 64);
    QCOMPARE(FormFind->Memo1->y(), 64 + row()->height());
    QCOMPARE(FormFind->ListView1->y(), 69 + row()->height());
    QCOMPARE(FormFind->Memo1->geometry().bottom(), FormFind->height() - 2);
    QVERIFY(row()->geometry().bottom() < FormFind->Label1->y());
    for (QWidget *child : row()->findChildren<QWidget *>())
      QVERIFY2(row()->rect().contains(child->geometry()), qPrintable(child->objectName()));

    toggle->setChecked(false);
    QCOMPARE(designedLook(), designed);
    QCOMPARE(FormFind->minimumSize(), minimumWithoutRow);
    FormFind->resize(FormFind->designedSize());
  }

  // The number of hits and the filter's mark behind it are whole at the designed and the minimum
  // size, with the row hidden and shown: the field lies inside the window, after its label, wide
  // enough for the largest number and the mark. Shown at the minimum, the row leaves the result
  // areas the room they have without it. The field once read "83 (filtr" and nearly vanished at
  // the minimum, and the text area there was less than a line high.
  void theCountAndTheMarkAreWholeAtEverySize_data() {
    QTest::addColumn<bool>("minimum");
    QTest::addColumn<bool>("shown");
    QTest::newRow("design size") << false << false;
    QTest::newRow("design size, filter shown") << false << true;
    QTest::newRow("the minimum") << true << false;
    QTest::newRow("the minimum, filter shown") << true << true;
  }

  void theCountAndTheMarkAreWholeAtEverySize() {
    QFETCH(bool, minimum);
    QFETCH(bool, shown);
    resetFilter(shown);
    if (shown) row()->EditSizeTo->setText("2M");
    FormFind->resize(minimum ? QSize(1, 1) : FormFind->designedSize());
    QTRY_COMPARE(FormFind->size(), minimum ? FormFind->minimumSize() : FormFind->designedSize());
    search(false, false);
    QCOMPARE(FormFind->Edit4->text(), shown ? QString("4 (filtr)") : QString("5"));
    QLineEdit *count = FormFind->Edit4;
    for (const QString &text : {count->text(), QString("30000 (filtr)")}) {
      // Room for the text and the cursor inside the field's frame and margins.
      const int frame = count->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, count);
      QVERIFY2(count->fontMetrics().horizontalAdvance(text) + 2 * (frame + 2) + 1 <= count->width(),
               qPrintable(QString("%1 in %2 pixels").arg(text).arg(count->width())));
    }
    QVERIFY(FormFind->rect().contains(count->geometry()));
    QVERIFY(FormFind->Label3->geometry().right() < count->x());
    const int lines = FormFind->Memo1->fontMetrics().lineSpacing();
    QVERIFY2(FormFind->Memo1->height() >= 3 * lines, qPrintable(QString::number(FormFind->Memo1->height())));
    resetFilter(false);
    FormFind->resize(FormFind->designedSize());
  }

  // Each filter narrows the same way in both modes, in the open catalog and over every catalog;
  // with the row hidden, what its fields hold narrows nothing.
  void filtersHoldInBothModesAndOverEveryCatalog_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("inCd1");
    QTest::addColumn<QStringList>("inCd2");
    QTest::newRow("bez") << "EditBez"
                         << "*.txt" << QStringList{R"(CD1 \\ A\foto.jpg)", R"(CD1 \\ [A])", R"(CD1 \\ z.exe)"}
                         << QStringList{R"(CD2 \\ B\b.jpg)", R"(CD2 \\ [B])"};
    QTest::newRow("size from, with M") << "EditSizeFrom"
                                       << "1M" << QStringList{R"(CD1 \\ A\a1.txt)"} << QStringList{R"(CD2 \\ B\b.jpg)"};
    QTest::newRow("size to, inclusive, with k")
        << "EditSizeTo"
        << "1k" << QStringList{R"(CD1 \\ README.TXT)", R"(CD1 \\ z.exe)"} << QStringList{R"(CD2 \\ b.txt)"};
    QTest::newRow("date from; a date that does not parse is left out")
        << "EditDateFrom"
        << "1.1.2020" << QStringList{R"(CD1 \\ A\a1.txt)"} << QStringList{};
    QTest::newRow("date to, the whole day")
        << "EditDateTo"
        << "1.6.2010" << QStringList{R"(CD1 \\ README.TXT)", R"(CD1 \\ [A])", R"(CD1 \\ z.exe)"}
        << QStringList{R"(CD2 \\ B\b.jpg)", R"(CD2 \\ [B])", R"(CD2 \\ b.txt)"};
    QTest::newRow("type") << "ComboType" << QString::fromUtf8("obrázky") << QStringList{R"(CD1 \\ A\foto.jpg)"}
                          << QStringList{R"(CD2 \\ B\b.jpg)"};
    QTest::newRow("only directories") << "CheckDirs" << QString() << QStringList{R"(CD1 \\ [A])"}
                                      << QStringList{R"(CD2 \\ [B])"};
    QTest::newRow("only files") << "CheckFiles" << QString()
                                << QStringList{R"(CD1 \\ A\a1.txt)", R"(CD1 \\ A\foto.jpg)", R"(CD1 \\ README.TXT)",
                                               R"(CD1 \\ z.exe)"}
                                << QStringList{R"(CD2 \\ B\b.jpg)", R"(CD2 \\ b.txt)"};
  }

  void filtersHoldInBothModesAndOverEveryCatalog() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, inCd1);
    QFETCH(QStringList, inCd2);
    const auto setFilter = [&] {
      if (auto *edit = row()->findChild<QLineEdit *>(field)) edit->setText(value);
      if (field == "ComboType") row()->ComboType->setCurrentText(value);
      if (auto *box = row()->findChild<QCheckBox *>(field)) box->setChecked(true);
    };
    QStringList everywhere = inCd1 + inCd2;
    everywhere.sort();
    inCd1.sort();

    for (bool pictures : {false, true}) {
      const QString mode = pictures ? "pictures" : "text";
      resetFilter(true);
      setFilter();
      search(pictures, false);
      QVERIFY2(hits(pictures) == inCd1, qPrintable(mode + ": " + hits(pictures).join(", ")));
      search(pictures, true);
      QVERIFY2(hits(pictures) == everywhere, qPrintable(mode + ", every CD: " + hits(pictures).join(", ")));

      // Hidden, the row narrows nothing, whatever its fields hold.
      row()->ToolButton_Filtr->setChecked(false);
      search(pictures, false);
      QCOMPARE(hits(pictures).size(), 5);
      search(pictures, true);
      QCOMPARE(hits(pictures).size(), 8);
    }
    FormFind->CheckBox1->setChecked(false);
    FormFind->CheckBox2->setChecked(false);
  }

  // The number of hits carries a mark while a filter narrows the search, and its tooltip says
  // which; without one it is the bare number, in both kinds of search.
  void theStatusSaysThatAFilterIsOn() {
    for (bool everyCatalog : {false, true}) {
      resetFilter(true);
      search(false, everyCatalog);
      QCOMPARE(FormFind->Edit4->text(), everyCatalog ? QString("8") : QString("5"));  // shown, but nothing set
      QVERIFY(FormFind->Edit4->toolTip().isEmpty());
      row()->EditBez->setText("*.txt");
      row()->EditSizeTo->setText("2M");
      search(false, everyCatalog);
      QCOMPARE(FormFind->Edit4->text(), everyCatalog ? QString("3 (filtr)") : QString("2 (filtr)"));
      QCOMPARE(FormFind->Edit4->toolTip(), QString::fromUtf8("Filtr: bez *.txt, velikost do 2M"));
      row()->ToolButton_Filtr->setChecked(false);
      search(false, everyCatalog);
      QCOMPARE(FormFind->Edit4->text(), everyCatalog ? QString("8") : QString("5"));
    }
    FormFind->CheckBox2->setChecked(false);
  }

  // A size or date field that cannot be read starts no search: the field takes the focus with
  // its text selected, the row says what is wrong until the field is edited, and the previous
  // results go, so that they cannot pass for this search's.
  void anUnreadableFieldStopsTheSearch_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("size") << "EditSizeFrom"
                          << "12x";
    QTest::newRow("size in T") << "EditSizeTo"
                               << "1T";
    QTest::newRow("date") << "EditDateTo"
                          << "31.2.2020x";
  }

  void anUnreadableFieldStopsTheSearch() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    search(false, false);
    QCOMPARE(FormFind->Edit4->text(), QString("5"));
    resetFilter(true);
    auto *edit = row()->findChild<QLineEdit *>(field);
    edit->setText(text);
    FormFind->activateWindow();
    FormFind->Edit1->setFocus();
    FormFind->Edit1->setText("txt");
    FormFind->Button_HledejClick();
    QCOMPARE(FormFind->Edit4->text(), QString());
    QCOMPARE(FormFind->Memo1->lines().size(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), text);
    QLabel *problem = row()->LabelProblem;
    QVERIFY(problem->isVisible());
    QVERIFY2(problem->text().contains(QString("„%1“ nelze přečíst").arg(text)), qPrintable(problem->text()));
    QVERIFY(row()->rect().contains(problem->geometry()));
    QVERIFY(FormFind->Memo1->y() >= row()->geometry().bottom());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!problem->isVisible());
    FormFind->Button_HledejClick();
    QVERIFY(!FormFind->Edit4->text().isEmpty());  // the mended field searches
  }

  // "jen soubory" and "jen adresáře" exclude each other; the toggle answers Alt+F.
  void theKindsExcludeEachOtherAndTheToggleHasItsKey() {
    row()->CheckFiles->setChecked(true);
    row()->CheckDirs->setChecked(true);
    QVERIFY(!row()->CheckFiles->isChecked());
    row()->CheckFiles->setChecked(true);
    QVERIFY(!row()->CheckDirs->isChecked());
    FormFind->activateWindow();
    FormFind->Edit1->setFocus();
    QTest::keyClick(FormFind->Edit1, Qt::Key_F, Qt::AltModifier);
    QVERIFY(row()->ToolButton_Filtr->isChecked());
    QVERIFY(row()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QVERIFY(row()->isHidden());
  }
};

QTEST_MAIN(SearchFilterDialogTest)
#include "search_filter_dialog_test.moc"
