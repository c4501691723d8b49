// udisks2's signals as a source of the window's mount events: the MountPoints of its file systems.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QHash>
#include <QList>

#include "ui/volume_offer/mount_events.h"

namespace ui {

namespace {

// These names are matched exactly against what comes over the bus, so a change in one silently
// stops the events.
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kMountPoints = QStringLiteral("MountPoints");
// How long the start waits for udisks2 to list what is mounted already.
constexpr int kListTimeoutMs = 2000;

// An "aay" of mount points, each without the NUL that ends it.
QList<QByteArray> mountPointsOf(const QVariant &value) {
  // Read as bytes and never decoded, because a path on Linux need not be valid UTF-8. Seven bytes
  // "/mnt/a" plus NUL come out as six; an entry without the NUL is kept whole.
  QList<QByteArray> points;
  const QDBusArgument array = value.value<QDBusArgument>();
  array.beginArray();
  while (!array.atEnd()) {
    QByteArray point;
    array >> point;
    if (point.endsWith('\0')) point.chop(1);
    points.append(point);
  }
  array.endArray();
  return points;
}

// An "a{sa{sv}}": the properties of each interface.
QHash<QString, QVariantMap> interfacesOf(const QDBusArgument &map) {
  QHash<QString, QVariantMap> interfaces;
  map.beginMap();
  while (!map.atEnd()) {
    QString name;
    QVariantMap properties;
    // Each entry must be opened and closed around its key and value. Reading moves the position of
    // the caller's argument too, which listMounted relies on.
    map.beginMapEntry();
    map >> name >> properties;
    map.endMapEntry();
    interfaces.insert(name, properties);
  }
  map.endMap();
  return interfaces;
}

// Remembers the last list of mount points for each object and reports only the differences from
// it, so a repeated list emits nothing.
class UDisksEvents : public MountEvents {
  Q_OBJECT

 public:
  UDisksEvents(const QDBusConnection &bus, QObject *parent) : MountEvents(parent), m_bus(bus) {
    // The empty path matches every object, as each file system has its own. All three connections
    // come before listMounted, so a mount made while the list is fetched is not lost: its signal
    // waits, and is then compared with what was listed.
    m_bus.connect(kService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                  QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
    m_bus.connect(kService, kRoot, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                  SLOT(interfacesAdded(QDBusMessage)));
    m_bus.connect(kService, kRoot, kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                  SLOT(interfacesRemoved(QDBusMessage)));
    listMounted();
  }

 private slots:
  void propertiesChanged(const QDBusMessage &message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments[0].toString() != kFilesystem) return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments[1]);
    // The map holds only what changed. A missing MountPoints says nothing about mounts, while an
    // empty one means unmounted, so contains() has to tell them apart.
    if (changed.contains(kMountPoints)) mountPointsNow(message.path(), mountPointsOf(changed.value(kMountPoints)));
  }
  void interfacesAdded(const QDBusMessage &message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2) return;
    const QString path = qdbus_cast<QDBusObjectPath>(arguments[0]).path();
    const QVariantMap filesystem = interfacesOf(arguments[1].value<QDBusArgument>()).value(kFilesystem);
    // An object may appear with its file system already mounted; with an empty list nothing is
    // emitted.
    if (filesystem.contains(kMountPoints)) mountPointsNow(path, mountPointsOf(filesystem.value(kMountPoints)));
  }
  void interfacesRemoved(const QDBusMessage &message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty()) return;
    // The empty list reports each remembered mount point as unmounted; an object with none emits
    // nothing.
    mountPointsNow(qdbus_cast<QDBusObjectPath>(arguments[0]).path(), {});
  }

 private:
  // What is mounted at the start is no news: it is only remembered.
  void listMounted() {
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kRoot, kObjectManager,
                                                             QStringLiteral("GetManagedObjects"));
    // Blocks the calling thread. On an error or timeout m_mounted stays empty and the signals
    // still work.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kListTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    const QDBusArgument objects = reply.arguments()[0].value<QDBusArgument>();
    objects.beginMap();
    while (!objects.atEnd()) {
      QDBusObjectPath path;
      objects.beginMapEntry();
      objects >> path;
      // The entry's value is itself a map, read from the same argument at its current position, so
      // this must stand between the path and endMapEntry.
      const QVariantMap filesystem = interfacesOf(objects).value(kFilesystem);
      objects.endMapEntry();
      if (filesystem.contains(kMountPoints)) m_mounted.insert(path.path(), mountPointsOf(filesystem.value(kMountPoints)));
    }
    objects.endMap();
  }

  void mountPointsNow(const QString &object, const QList<QByteArray> &points) {
    // With /a and /b before and /b and /c now, this emits unmounted /a, then mounted /c, and
    // nothing for /b. The new list is stored before any signal goes out, and `before` is a copy
    // that outlives the change.
    const QList<QByteArray> before = m_mounted.value(object);
    if (points.isEmpty())
      m_mounted.remove(object);
    else
      m_mounted.insert(object, points);
    for (const QByteArray &point : before)
      if (!points.contains(point)) emit unmounted(point);
    for (const QByteArray &point : points)
      if (!before.contains(point)) emit mounted(point);
  }

  QDBusConnection m_bus;
  QHash<QString, QList<QByteArray>> m_mounted;  // by udisks2's object path
};

}  // namespace

// Nothing is emitted during this call, so the caller can connect to the result afterwards.
MountEvents *startUDisksEvents(const QDBusConnection &bus, QObject *parent) { return new UDisksEvents(bus, parent); }

}  // namespace ui

#include "udisks_events.moc"
