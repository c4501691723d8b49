// The shelf of the main window and the command line list catalogs in the same order: the list
// model's sort and the core's shelf order agree on names in both encodings.
#include <QtTest>

#include <string>
#include <vector>

#include "catalog/shelf_order.h"
#include "ui/controls/list_model.h"

class ShelfOrderTest : public QObject {
  Q_OBJECT

 private slots:
  void listModelAndCoreAgree() {
    std::vector<std::string> names = {"hora",
                                      "chata",
                                      "\xC8"
                                      "esko",
                                      "čaj",
                                      "C",
                                      "b",
                                      "a",
                                      "Česko",
                                      "10",
                                      "9",
                                      "Ďábel",
                                      "d-a",
                                      "da",
                                      "'da",
                                      "žena",
                                      "Zebra",
                                      "\x8Elu\x9Dou\xE8k\xFD",
                                      " x"};
    ui::ListRows rows;
    for (const std::string &name : names) rows.add(name, {});
    ui::ListModel model;
    model.setRows(std::move(rows));
    std::vector<std::string> shown;
    for (int i = 0; i < model.size(); ++i) shown.push_back(model.row(i).caption);
    catalog::sortInShelfOrder(names);
    QCOMPARE(shown, names);
  }
};

QTEST_GUILESS_MAIN(ShelfOrderTest)
#include "shelf_order_test.moc"
