// A disc mounted while the window runs: offered in the status bar without a box that asks, read
// only on a click; an update with one click, a new catalog named for the disc; the offer gone
// with the disc; udisks2's signals over a D-Bus of the test's own.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <QDBusObjectPath>
#include <QDir>
#include <QLineEdit>
#include <QComboBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <functional>
#include <memory>

#include "catalog/checksum_file.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/change_report/change_report.h"
#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/volume_offer/mount_events.h"
#include "ui/verify_report/verify_window.h"
#include "ui/volume_offer/volume_offer.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;

QString shownText(const ui::VolumeOffer *offer) { return QTextDocumentFragment::fromHtml(offer->text()).toPlainText(); }

}  // namespace

class VolumeOfferTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindowsScope> m_scope;
  std::unique_ptr<QTemporaryDir> m_disc;
  std::unique_ptr<ui::MountEvents> m_events;
  QByteArray m_mountPoint;

  ui::VolumeOffer *offer() const { return Form1->volumeOffer(); }

 private slots:
  void init() {
    m_scope = std::make_unique<ProgramWindowsScope>();
    QVERIFY(m_scope->valid());
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The disc: a folder named as a desktop names a mount point, after the label.
    m_disc = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_disc->path()).mkpath("FOTKY 2020/DATA"));
    m_mountPoint = QFile::encodeName(m_disc->path() + "/FOTKY 2020");
    testsupport::writeFile(m_mountPoint.toStdString() + "/DATA/new.txt", "nový");
    m_events = std::make_unique<ui::MountEvents>();
    Form1->listenTo(m_events.get());
  }
  void cleanup() {
    m_events.reset();
    m_scope.reset();
    m_disc.reset();
  }

  void anUnknownDiscIsOfferedAndNothingIsRead() {
    QVERIFY(!offer()->isVisible());
    emit m_events->mounted(m_mountPoint);
    QVERIFY(offer()->isVisible());
    QCOMPARE(shownText(offer()), QString("Disk FOTKY 2020 je připojen: Načíst nový katalog ..."));
    QVERIFY(!offer()->known());
    // No box asks, and no catalog is written.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(QDir().entryList({"*.cd"}, QDir::Files).isEmpty());
    // The offer lies in the status bar beside the panels, whole.
    QVERIFY(offer()->parentWidget() == Form1->StatusBar1);
    QTRY_VERIFY(offer()->geometry().left() > Form1->panel(1).label->geometry().right());
    QCOMPARE(offer()->width(), offer()->sizeHint().width());
    QCOMPARE(offer()->geometry().right(), Form1->StatusBar1->width() - 1);
  }

  void theNewCatalogTakesTheLabelAndTheMountPoint() {
    emit m_events->mounted(m_mountPoint);
    QString name, drive;
    int cursor = -1;
    whenModal("FormCD", [&](QWidget *) {
      name = FormCD->Edit1->text();
      drive = FormCD->ComboBox1->currentText();
      cursor = FormCD->ComboBox1->lineEdit()->cursorPosition();  // the start of the path in sight
      FormCD->Button1Click();  // "Proveď": the user starts the reading
    });
    offer()->follow("new");
    QCOMPARE(name, QString("FOTKY 2020"));
    QCOMPARE(drive, QFile::decodeName(m_mountPoint));
    QCOMPARE(cursor, 0);
    QVERIFY(QFile::exists("FOTKY 2020.cd"));
    QVERIFY(testsupport::readFile("FOTKY 2020.cd").find("new.txt") != std::string::npos);
    QVERIFY(!offer()->isVisible());
  }

  void aKnownDiscIsUpdatedWithOneClick() {
    testsupport::writeCatalog("Disk.cd", concat({{"Popis", "Jana"}, dirEntry("DATA"), fileEntry("old.txt"), {""}, {""}}));
    Form1->NactiSoubory();
    offer()->offerKnown("Disk", m_mountPoint);
    QCOMPARE(shownText(offer()), QString("Disk Disk je připojen: Aktualizovat · Ověřit · Otevřít"));
    // One click: the dialog reads at once and closes, and the change report shows what changed.
    offer()->follow("update");
    QTRY_VERIFY_WITH_TIMEOUT(!FormCD->isVisible(), 30000);  // the update look opens without waiting
    const std::string catalog = testsupport::readFile("Disk.cd");
    QVERIFY(catalog.find("new.txt") != std::string::npos);
    QVERIFY(catalog.find("old.txt") == std::string::npos);
    QVERIFY(QFile::exists("Disk.cd.bak"));
    QVERIFY(FormChanges->isVisible());
    QVERIFY(!offer()->isVisible());
  }

  void openAndVerifyGoWhereTheyBelong() {
    testsupport::writeCatalog("Disk.cd", concat({{"Popis", "Jana"}, fileEntry("a.txt"), {""}}));
    Form1->NactiSoubory();
    offer()->offerKnown("Disk", m_mountPoint);
    offer()->follow("open");
    QCOMPARE(Form1->openCatalogName(), std::string("Disk"));
    // Without checksums there is nothing to verify against, as the shelf's "Ověřit ..." says.
    offer()->offerKnown("Disk", m_mountPoint);
    offer()->follow("verify");
    QCOMPARE(m_scope->notices.size(), 1);
    QVERIFY(m_scope->notices[0].contains("nemá kontrolní součty"));
    // With them, the verify window, for this catalog and this disc.
    testsupport::writeFile(catalog::checksumFileFor("Disk"), "");
    offer()->offerKnown("Disk", m_mountPoint);
    offer()->follow("verify");
    auto *verify = Form1->findChild<TFormVerify *>();
    QVERIFY(verify != nullptr && verify->isVisible());
    QCOMPARE(verify->catalogName(), std::string("Disk"));
    QCOMPARE(verify->ComboBoxDrive->currentText(), QFile::decodeName(m_mountPoint));
  }

  void theOfferGoesWithItsDisc() {
    emit m_events->mounted(m_mountPoint);
    emit m_events->unmounted("/media/jana/JINY");
    QVERIFY(offer()->isVisible());
    emit m_events->unmounted(m_mountPoint);
    QVERIFY(!offer()->isVisible());
    QVERIFY(!offer()->offering());
    // A click that comes too late does nothing.
    offer()->follow("verify");
    QVERIFY(m_scope->notices.isEmpty());
  }

  void udisksSignalsOnADBusOfOurOwn() {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) QSKIP("no dbus-daemon");
    qDBusRegisterMetaType<QByteArrayList>();  // udisks2's "aay", as the test sends it
    QProcess bus;
    bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
    QVERIFY(bus.waitForStarted());
    QVERIFY(bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    {
      // udisks2's side: its well-known name, and the signals it sends when a file system is mounted.
      QDBusConnection service = QDBusConnection::connectToBus(address, "udisks");
      QVERIFY(service.isConnected());
      QVERIFY(service.registerService("org.freedesktop.UDisks2"));
      QDBusConnection window = QDBusConnection::connectToBus(address, "window");
      QVERIFY(window.isConnected());
      std::unique_ptr<ui::MountEvents> events(ui::startUDisksEvents(window, nullptr));
      QSignalSpy mounted(events.get(), &ui::MountEvents::mounted);
      QSignalSpy unmounted(events.get(), &ui::MountEvents::unmounted);
      const auto mountPointsChanged = [&](const QList<QByteArray> &points) {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/UDisks2/block_devices/loop0",
                                                         "org.freedesktop.DBus.Properties", "PropertiesChanged");
        QList<QByteArray> withNul;
        for (const QByteArray &p : points) withNul << p + '\0';
        QVariantMap changed;
        changed.insert("MountPoints", QVariant::fromValue(withNul));
        signal << QString("org.freedesktop.UDisks2.Filesystem") << changed << QStringList();
        QVERIFY(service.send(signal));
      };
      mountPointsChanged({m_mountPoint});
      QVERIFY(mounted.wait(10000));
      QCOMPARE(mounted[0][0].toByteArray(), m_mountPoint);
      // Another interface's change says nothing of mounts.
      QDBusMessage other = QDBusMessage::createSignal("/org/freedesktop/UDisks2/block_devices/loop0",
                                                      "org.freedesktop.DBus.Properties", "PropertiesChanged");
      other << QString("org.freedesktop.UDisks2.Block") << QVariantMap{{"IdLabel", "X"}} << QStringList();
      QVERIFY(service.send(other));
      mountPointsChanged({});
      QVERIFY(unmounted.wait(10000));
      QCOMPARE(unmounted[0][0].toByteArray(), m_mountPoint);
      QCOMPARE(mounted.count(), 1);
      // Fed to the window, the signal is its offer.
      Form1->listenTo(events.get());
      mountPointsChanged({m_mountPoint});
      QVERIFY(mounted.wait(10000));
      QCOMPARE(offer()->mountPoint(), m_mountPoint);
    }
    QDBusConnection::disconnectFromBus("udisks");
    QDBusConnection::disconnectFromBus("window");
    bus.kill();
    bus.waitForFinished();
  }
};

QTEST_MAIN(VolumeOfferTest)
#include "volume_offer_test.moc"
