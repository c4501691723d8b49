// The status bar's offer of a disc that was just mounted, without a box that asks: a disc the shelf
// knows, "Disk NAME je připojen: Aktualizovat · Ověřit · Otevřít"; an unknown one, "Disk LABEL je
// připojen: Načíst nový katalog ...". Nothing is read before a link is clicked.
#pragma once

#include <QByteArray>
#include <QLabel>

#include <string>

namespace ui {

class VolumeOffer : public QLabel {
  Q_OBJECT

 public:
  explicit VolumeOffer(QWidget *parent);

  // Offers the disc at `mountPoint`, the catalog `name`'s; a later offer takes the place of this one.
  void offerKnown(const std::string &name, const QByteArray &mountPoint);
  // Offers an unknown disc at `mountPoint`, to be read into a catalog named `label`.
  void offerUnknown(const std::string &label, const QByteArray &mountPoint);
  // The disc at `mountPoint` is gone: so is its offer.
  void withdraw(const QByteArray &mountPoint);
  void clear();

  bool offering() const { return !m_mountPoint.isEmpty(); }
  bool known() const { return m_known; }
  // The catalog's name, or the unknown disc's label; bytes.
  const std::string &name() const { return m_name; }
  const QByteArray &mountPoint() const { return m_mountPoint; }

  // A click on a link: "update", "verify", "open" or "new". The offer is done with then.
  void follow(const QString &link);

 signals:
  void updateRequested(const QByteArray &name, const QByteArray &mountPoint);
  void verifyRequested(const QByteArray &name, const QByteArray &mountPoint);
  void openRequested(const QByteArray &name);
  void newCatalogRequested(const QByteArray &label, const QByteArray &mountPoint);

 private:
  void show(const std::string &name, const QByteArray &mountPoint, bool known, const QString &links);

  std::string m_name;
  QByteArray m_mountPoint;
  bool m_known = false;
};

}  // namespace ui
