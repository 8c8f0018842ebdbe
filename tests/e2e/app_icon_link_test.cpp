// An application's icon travels from the host's icon plug-in to a phone as Base64.
#include "host/plugins/registrar.h"
#include "desktop_environment.h"
#include "services/phone_client.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/test_support.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

TEST(AppIconOverLink, PhoneReceivesTheDesktopsIconAsPng)
{
    QTemporaryDir dir;
    // An installed application whose entry names a picture file as its icon.
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 40));
    const QString iconPath = dir.filePath("red.png");
    ASSERT_TRUE(picture.save(iconPath));
    const QString entryPath = dir.filePath("redapp.desktop");
    {
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(("[Desktop Entry]\nType=Application\nName=Red App\nExec=true\nIcon=" + iconPath + "\n").toUtf8());
    }

    channels::ChannelMessenger messenger;
    QObject pluginOwner;
    host::registerHostPlugins(messenger, &pluginOwner);
    PreferencesStore desktopPrefs(dir.filePath("desktop"));
    AppStore desktop(true, desktopEnvironment(&desktopPrefs, &messenger));
    ASSERT_TRUE(waitUntil([&] { return desktop.ready; }));

    // On the desktop the store asks the host directly.
    const auto local = test::waitFor(desktop.getAppIcon(entryPath));
    ASSERT_TRUE(local);
    QImage localIcon;
    ASSERT_TRUE(localIcon.loadFromData(*local, "PNG"));
    EXPECT_EQ(localIcon.size(), QSize(128, 128));

    // A phone gets the same bytes over the link.
    PhoneClient client;
    const ConnectOutcome paired = test::waitFor(client.connectAndPair(
        desktop.generatePairingCode().code, Json{{"name", "Ann"}}, "127.0.0.1", desktop.serverPort));
    ASSERT_TRUE(paired.ok);
    const auto remote = test::waitFor(client.fetchAppIcon(entryPath));
    ASSERT_TRUE(remote);
    EXPECT_EQ(*remote, *local);

    // A path that names nothing still gets the generic application icon.
    const auto generic = test::waitFor(client.fetchAppIcon(dir.filePath("missing.desktop")));
    ASSERT_TRUE(generic);
    QImage genericIcon;
    EXPECT_TRUE(genericIcon.loadFromData(*generic, "PNG"));
}
