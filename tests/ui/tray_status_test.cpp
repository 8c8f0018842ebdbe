// The tray's status line follows the link: which phone is connected, or none.
#include "ui/desktop/shell/tray_status.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(TrayStatus, FollowsTheLink)
{
    UiStoreFixture f;
    f.storeDocument(uiDocument(true));
    auto store = f.makeStore(true);
    const Device pixel{.id = "dev_1", .name = "Pixel", .platform = "android", .trusted = true};
    struct Case {
        ConnectionStatus link;
        QList<Device> devices;
        QString shown;
    };
    const Case cases[] = {
        {ConnectionStatus::notPaired, {}, QStringLiteral("\U0001F534 Not connected")},
        {ConnectionStatus::offline, {pixel}, QStringLiteral("\U0001F534 Not connected")},
        {ConnectionStatus::connected, {pixel}, QStringLiteral("\U0001F7E2 Connected \u2014 Pixel")},
        {ConnectionStatus::connected, {}, QStringLiteral("\U0001F7E2 Connected \u2014 Phone")},
    };
    for (const Case &c : cases) {
        store->connectionStatus = c.link;
        store->devices = c.devices;
        EXPECT_EQ(ui::trayStatusText(*store), c.shown);
    }
}
