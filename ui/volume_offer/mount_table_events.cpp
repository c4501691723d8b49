// The mount table's watch as a source of the window's mount events.
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#include "platform/io_error.h"
#include "platform/mount_watch.h"
#include "ui/volume_offer/mount_events.h"

namespace ui {

namespace {

constexpr int kPendingLookMs = 250;

class MountTableEvents : public MountEvents {
 public:
  MountTableEvents(std::unique_ptr<platform::MountWatch> watch, QObject *parent)
      : MountEvents(parent), m_watch(std::move(watch)) {
    // The kernel marks the table's descriptor as an exception (POLLPRI) when a mount changes.
    auto *notifier = new QSocketNotifier(m_watch->fd(), QSocketNotifier::Exception, this);
    connect(notifier, &QSocketNotifier::activated, this, &MountTableEvents::look);
    // A mount that is in the table but not yet readable is looked at again a little later.
    m_pendingLook.setSingleShot(true);
    m_pendingLook.setInterval(kPendingLookMs);
    connect(&m_pendingLook, &QTimer::timeout, this, &MountTableEvents::look);
  }

 private:
  void look() {
    platform::MountChanges changes;
    try {
      changes = m_watch->look();
    } catch (const platform::IoError &) {
      return;  // the next change tries again
    }
    for (const platform::MountInfo &m : changes.disappeared)
      if (platform::isDiscMount(m)) emit unmounted(QByteArray::fromStdString(m.target));
    for (const platform::MountInfo &m : changes.appeared)
      if (platform::isDiscMount(m)) emit mounted(QByteArray::fromStdString(m.target));
    if (m_watch->hasPending()) m_pendingLook.start();
  }

  std::unique_ptr<platform::MountWatch> m_watch;
  QTimer m_pendingLook;
};

}  // namespace

MountEvents *startMountTableEvents(QObject *parent) {
  try {
    return new MountTableEvents(std::make_unique<platform::MountWatch>(), parent);
  } catch (const platform::IoError &) {
    return nullptr;
  }
}

}  // namespace ui
