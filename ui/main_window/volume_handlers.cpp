// Discs mounted while the window runs: offered in the status bar, read only on a click.
#include <QComboBox>
#include <QLineEdit>

#include "catalog/mounted_disc.h"
#include "ui/controls/error_box.h"
#include "ui/controls/text_codec.h"
#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/volume_offer/mount_events.h"
#include "ui/volume_offer/volume_offer.h"

void TForm1::buildVolumeOffer() {
  // m_volumeOffer must exist before this runs. The handlers below run guarded because an exception
  // must not escape into Qt's event loop. Names and mount points arrive as bytes; the mount point
  // is decoded because the drive field takes text.
  connect(m_volumeOffer, &ui::VolumeOffer::updateRequested, this, [this](const QByteArray &name, const QByteArray &point) {
    ui::runGuarded(this, [&] { updateCatalog(name.toStdString(), ui::decodeForDisplay(point.toStdString())); });
  });
  connect(m_volumeOffer, &ui::VolumeOffer::verifyRequested, this, [this](const QByteArray &name, const QByteArray &point) {
    ui::runGuarded(this, [&] { verifyCatalogDisc(name.toStdString(), ui::decodeForDisplay(point.toStdString())); });
  });
  connect(m_volumeOffer, &ui::VolumeOffer::openRequested, this, [this](const QByteArray &name) {
    ui::runGuarded(this, [&] {
      // Throws when the catalog's file cannot be opened or the shelf has no row for it; the
      // selection below is then skipped. On success the row is already selected, and the second
      // call adds the focus.
      openShelfCatalog(name.toStdString());
      selectShelfCatalog(name.toStdString());
    });
  });
  connect(m_volumeOffer, &ui::VolumeOffer::newCatalogRequested, this, &TForm1::newCatalogFromMount);
  // Without a source of mount events nothing is connected, and the window runs on without offers
  // from mounts.
  if (ui::MountEvents *events = ui::startMountEvents(this)) listenTo(events);
}

void TForm1::listenTo(ui::MountEvents *events) {
  connect(events, &ui::MountEvents::mounted, this, &TForm1::volumeMounted);
  // An unmount goes straight to the offer, without passing through the window.
  connect(events, &ui::MountEvents::unmounted, m_volumeOffer, &ui::VolumeOffer::withdraw);
}

void TForm1::volumeMounted(const QByteArray &mountPoint) {
  const catalog::MountedDisc disc = catalog::mountedDiscAt(mountPoint.toStdString());
  if (disc.catalog)
    m_volumeOffer->offerKnown(*disc.catalog, mountPoint);
  else
    m_volumeOffer->offerUnknown(disc.label, mountPoint);
}

void TForm1::newCatalogFromMount(const QByteArray &label, const QByteArray &mountPoint) {
  // Name and drive are filled in before the dialog is opened by the same handler as the toolbar's
  // button.
  FormCD->Edit1->setText(ui::decodeForDisplay(label.toStdString()));
  FormCD->setDriveText(ui::decodeForDisplay(mountPoint.toStdString()));
  ToolButton_NewClick();
}
