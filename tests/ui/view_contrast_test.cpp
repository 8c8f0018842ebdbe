// The words and icons of the first screens a person meets, read off the pixels of
// the real views: the desktop's welcome screen and its designer (side bar, mock-up,
// status line, the catalogue palette below it), and the phone's
// welcome, each at WCAG 2.1 AA against what is behind it.
#include "mockup_fixture.h"
#include "module_view.h"
#include "pixel_contrast.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

Device pixelPhone()
{
    return Device{
        .id = "dev_1", .name = "Pixel", .platform = "android", .trusted = true, .pairedAt = 1, .lastSeenAt = 1};
}

} // namespace

TEST(ViewContrast, TheFirstScreensReadOnWhatIsBehindThem)
{
    struct Case {
        const char *name;
        bool desktop;
        QList<Device> devices;
        QSize size;
    };
    const Case cases[] = {
        {"desktop welcome", true, {}, {900, 720}},
        {"desktop designer", true, {pixelPhone()}, {1100, 760}},
        {"phone welcome", false, {}, {390, 844}},
    };
    for (const Case &c : cases) {
        UiStoreFixture f;
        f.storeDocument(uiDocument(c.desktop, c.devices));
        auto store = f.makeStore(c.desktop);
        auto view = showRootView(store.get(), c.desktop, c.size);
        ASSERT_TRUE(view && view->rootObject()) << c.name;
        spin(std::chrono::milliseconds(2000)); // entrances and fades run out
        const QImage shot = view->grabWindow();
        // The side bar's page thumbnails are pictures of the pages, not words.
        const auto notMeasured = [](QQuickItem *item) {
            const QByteArray type = item->metaObject()->className();
            return type.startsWith("DeckPreview");
        };
        EXPECT_EQ(unreadableTexts(view->contentItem(), shot, notMeasured).join("\n").toStdString(), "") << c.name;
        ASSERT_TRUE(
            shot.save(QDir(screenshotDir()).filePath(QStringLiteral("contrast-%1.png").arg(c.name).replace(' ', '-'))));
    }
}
