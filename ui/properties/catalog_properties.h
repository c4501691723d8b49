// "Vlastnosti": the facts of one catalog of the shelf and the card of its disc.
#pragma once

#include <QDialog>

#include <string>

#include "catalog/catalog_facts.h"

class CardSection;
class QLabel;
class QTableWidget;

class TFormProperties : public QDialog {
  Q_OBJECT

 public:
  explicit TFormProperties(QWidget *parent = nullptr);

  // Fills the window with the facts of the catalog `catalogName` (bytes) and its disc card.
  void showFacts(const std::string &catalogName, const catalog::CatalogFacts &facts);

  QLabel *LabelFacts = nullptr;         // description, owner, counts, bytes, dates
  CardSection *Card = nullptr;          // the disc card: the volume's facts, the user's fields
  QTableWidget *ListLargest = nullptr;  // the largest files
  QTableWidget *ListGroups = nullptr;   // files and bytes by picture group
};
