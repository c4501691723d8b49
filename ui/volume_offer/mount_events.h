// Where the window hears of discs being mounted and unmounted: udisks2's signals over D-Bus where
// its service runs, else the mount table of this process.
#pragma once

#include <QByteArray>
#include <QObject>

class QDBusConnection;

namespace ui {

// Mount points are the system's bytes.
class MountEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void mounted(const QByteArray &mountPoint);
  void unmounted(const QByteArray &mountPoint);
};

// The source for this machine: udisks2 when org.freedesktop.UDisks2 is on the system bus, else
// the mount table's watch; nullptr when neither can be had.
MountEvents *startMountEvents(QObject *parent);

// udisks2's signals on `bus` (a test's own bus, say): a file system's MountPoints that grow or
// shrink, and a new object that comes with its mount points.
MountEvents *startUDisksEvents(const QDBusConnection &bus, QObject *parent);

// The mount table's watch, for a system without udisks2; nullptr when the table cannot be read.
MountEvents *startMountTableEvents(QObject *parent);

}  // namespace ui
