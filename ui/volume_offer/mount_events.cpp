/*
 * Chooses the source of mount events anew at each call: udisks2 counts only while its service is
 * registered on a connected system bus.
 */
#include "ui/volume_offer/mount_events.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace ui {

MountEvents *startMountEvents(QObject *parent) {
  const QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected() && bus.interface() &&
      bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.UDisks2")).value())
    return startUDisksEvents(bus, parent);
  return startMountTableEvents(parent);
}

}  // namespace ui
