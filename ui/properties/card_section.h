// The disc card in "Vlastnosti ...": the volume's facts as the last scan found them, and the
// user's fields, edited and written back with "Uložit".
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

class CardSection : public QWidget {
  Q_OBJECT

 public:
  explicit CardSection(QWidget *parent = nullptr);

  // Shows the card of the catalog `catalogName` (bytes); a damaged card's faults are told.
  void showCard(const std::string &catalogName);
  // Writes the user's fields as edited; a failure is shown in the error box.
  void save();

  QLabel *LabelCardFacts = nullptr;
  QLabel *LabelCardProblems = nullptr;
  std::vector<QLineEdit *> UserFields;  // userCardFields() order; objectName "EditCard_" + key
  QPushButton *ButtonSave = nullptr;    // "Uložit"

 private:
  std::string m_catalogName;
};
