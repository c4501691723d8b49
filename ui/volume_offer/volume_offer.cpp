/*
 * Shows one offer at a time as a line of rich text with links, and turns a click into a signal for
 * the command chosen. Both kinds of offer go through show(), which fills the fields that follow()
 * later reads. A non-empty mount point is what marks an offer as standing; clear() empties it and
 * hides the label.
 */
#include "ui/volume_offer/volume_offer.h"

#include "ui/controls/text_codec.h"

namespace ui {

namespace {

QString link(const char *target, const QString &text) {
  // Both values go in with one arg() call, so a "%1" inside the text is not replaced in turn.
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromLatin1(target), text.toHtmlEscaped());
}

}  // namespace

VolumeOffer::VolumeOffer(QWidget *parent) : QLabel(parent) {
  setObjectName("VolumeOffer");
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setIndent(2);
  connect(this, &QLabel::linkActivated, this, &VolumeOffer::follow);
  hide();
}

void VolumeOffer::offerKnown(const std::string &name, const QByteArray &mountPoint) {
  const QString dot = QStringLiteral(" · ");
  show(name, mountPoint, true,
       link("update", QStringLiteral("Aktualizovat")) + dot + link("verify", QStringLiteral("Ověřit")) + dot +
           link("open", QStringLiteral("Otevřít")));
}

void VolumeOffer::offerUnknown(const std::string &label, const QByteArray &mountPoint) {
  show(label, mountPoint, false, link("new", QStringLiteral("Načíst nový katalog ...")));
}

void VolumeOffer::show(const std::string &name, const QByteArray &mountPoint, bool known, const QString &links) {
  m_name = name;
  m_mountPoint = mountPoint;
  m_known = known;
  const QString text = QStringLiteral("Disk %1 je připojen: ").arg(decodeForDisplay(name));
  // The disc's name is escaped, so a "<" in it shows as itself; the links are already markup and
  // must be added after that.
  setText(text.toHtmlEscaped() + links);
  setToolTip(decodeForDisplay(mountPoint.toStdString()));
  // Qualified because the show() above hides the one without arguments.
  QLabel::show();
}

void VolumeOffer::withdraw(const QByteArray &mountPoint) {
  // Another disc's unmounting leaves the offer standing.
  if (mountPoint == m_mountPoint) clear();
}

void VolumeOffer::clear() {
  m_name.clear();
  m_mountPoint.clear();
  m_known = false;
  setText(QString());
  hide();
}

void VolumeOffer::follow(const QString &target) {
  if (!offering()) return;
  // Copied because clear() empties the fields. A slot may also make a new offer, which then stays.
  const QByteArray name = QByteArray::fromStdString(m_name);
  const QByteArray mountPoint = m_mountPoint;
  const bool known = m_known;
  // Done with before the command runs: a dialog it opens finds the bar as it will stay.
  clear();
  // The target must fit the kind of offer: "new" on a known disc emits nothing, though the offer
  // is gone.
  if (known && target == QLatin1String("update")) emit updateRequested(name, mountPoint);
  if (known && target == QLatin1String("verify")) emit verifyRequested(name, mountPoint);
  if (known && target == QLatin1String("open")) emit openRequested(name);
  if (!known && target == QLatin1String("new")) emit newCatalogRequested(name, mountPoint);
}

}  // namespace ui
