// What a mock-up tile shows besides its icon: a custom GIF that plays, and an
// application's icon looked up once per process, with its spinner and fallback.
#include "mockup_fixture.h"
#include "ui/tiles/app_icon_cache.h"
#include "ui/tiles/tile_animation_files.h"
#include "ui/tiles/tile_image_key.h"

#include <QQuickItem>

using namespace orvane;
using namespace orvane::test;

namespace {

// One colour per frame. The playing test waits for a frameCount of 3, so adding or removing a
// colour here means changing that number too.
const QList<QColor> kFrames = {QColor(255, 0, 0), QColor(0, 200, 0), QColor(0, 0, 255)};

// Walks the visual tree depth first: a match comes before its own descendants, and siblings keep
// their childItems order. The preview test relies on this order to tell which slot an icon belongs
// to. The root itself is not compared.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        // The search goes on below a match as well, so nested items with the same name are all
        // returned.
        found += itemsNamed(child, name);
    }
    return found;
}

std::string base64Of(const QByteArray &bytes) { return bytes.toBase64().toStdString(); }

const QByteArray kMockupProbe = "import QtQuick\nimport Orvane\n"
                                "Rectangle { color: \"#161618\"; PhoneMockup { x: 40; y: 30 } }\n";

} // namespace

// Both the animation item and the still item have to exist on the tile in every case; the picture
// decides which one is visible. Each case builds its own store and view, so no picture carries
// over from the case before.
TEST(TileAnimation, AGifPictureOnATilePlays)
{
    struct Case {
        const char *theme;
        QByteArray picture;
        bool animated;
    };
    // Theme and picture vary separately. The last picture is a GIF by format but has a single
    // frame, so the format alone must not select the animation.
    const Case cases[] = {
        {"default", animatedGif({24, 16}, kFrames), true},
        {"streamdeck", animatedGif({24, 16}, kFrames), true},
        {"default", encodedImage(samplePicture(), "PNG"), false},
        {"streamdeck", animatedGif({24, 16}, {Qt::red}), false}, // one frame: nothing to play
    };
    for (const Case &c : cases) {
        const std::string name = std::string(c.theme) + (c.animated ? " animated" : " still");
        UiStoreFixture f;
        // The picture travels as base64 text inside the stored tile. The document has to be in the
        // preferences before makeStore, so that the store finds it when it starts.
        f.storeDocument(
            deckDocument(Json::array({tileJson("t_gif", "Party", "star", "pink", "shell", 0,
                                               {{"command", "true"}, {"customImageBase64", base64Of(c.picture)}})}),
                         c.theme));
        auto store = f.makeStore(true);
        // Declared before the view so that it is destroyed after it, and the directory outlives
        // the QML shown from it.
        QTemporaryDir dir;
        auto view = showModuleQml(store.get(), kMockupProbe, dir, {680, 380});
        ASSERT_TRUE(view && view->rootObject()) << name;

        QQuickItem *tile = nullptr;
        // The assignment inside the condition keeps the last lookup, so tile is set once the wait
        // succeeds. A failed ASSERT ends the whole test, including the cases still to come.
        ASSERT_TRUE(waitUntil([&] { return (tile = findItem(*view, "mockupTile0")) != nullptr; })) << name;
        auto *animation = qobject_cast<QQuickItem *>(findNamed(tile, "tileAnimation"));
        auto *still = qobject_cast<QQuickItem *>(findNamed(tile, "tileStill"));
        ASSERT_TRUE(animation && still) << name;
        EXPECT_EQ(animation->isVisible(), c.animated) << name;
        EXPECT_EQ(still->isVisible(), !c.animated) << name;
        // A visible item could still be blank, so the still picture also has to finish loading.
        // The playback checks below apply to animations only.
        if (!c.animated) {
            EXPECT_TRUE(waitUntil([&] { return still->property("status").toInt() == 1; })) << name; // Image.Ready
            continue;
        }
        EXPECT_TRUE(waitUntil([&] { return animation->property("frameCount").toInt() == 3; })) << name;
        EXPECT_TRUE(animation->property("playing").toBool()) << name;
        // The frames move on by themselves.
        const int first = animation->property("currentFrame").toInt();
        // Waits for any change instead of a given frame, because first may already be any of the
        // three when it is read.
        EXPECT_TRUE(waitUntil([&] { return animation->property("currentFrame").toInt() != first; })) << name;
    }
}

TEST(TileAnimation, OnlyMultiFrameGifsBecomeFilesAndLeaveWithTheirPicture)
{
    // The test and the files object share this cache, which is how the keepOnly call further down
    // can affect the written file.
    auto cache = std::make_shared<ui::TileImageCache>();
    ui::TileAnimationFiles files(cache);
    const QString gif = cache->add(base64Of(animatedGif({8, 8}, kFrames)));
    const QString oneFrame = cache->add(base64Of(animatedGif({8, 8}, {Qt::red})));
    const QString png = cache->add(base64Of(encodedImage(samplePicture(), "PNG")));
    // Begins with the GIF signature but holds no image data, so recognising the header is not
    // enough to get a file.
    const QString text = cache->add(base64Of("GIF89a but nothing after it"));

    const QUrl url = files.animationFor(gif);
    ASSERT_TRUE(url.isLocalFile());
    QFile written(url.toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compared byte for byte with the same GIF built again: the file holds the picture as it was
    // added, not a re-encoded copy.
    EXPECT_EQ(written.readAll(), animatedGif({8, 8}, kFrames));
    EXPECT_EQ(files.animationFor(gif), url) << "written once";

    EXPECT_TRUE(files.animationFor(oneFrame).isEmpty());
    EXPECT_TRUE(files.animationFor(png).isEmpty());
    EXPECT_TRUE(files.animationFor(text).isEmpty());
    EXPECT_TRUE(files.animationFor("0123456789abcdef0123456789abcdef").isEmpty()) << "an unknown key";

    // When no deck uses the picture any more, its file goes too.
    cache->keepOnly({png});
    // The PNG is kept but still has no animation. This request also sits between keepOnly and the
    // check on disk, so the test accepts removal either in keepOnly or on the next request.
    EXPECT_TRUE(files.animationFor(png).isEmpty());
    EXPECT_FALSE(QFile::exists(url.toLocalFile()));
}

// The icon cache belongs to the process and outlives each test, so lookups are counted as a
// difference and the paths here differ from those in the other tests.
TEST(MacAppIcon, ShowsASpinnerThenTheIconOrTheFallbackLookingEachPathUpOnce)
{
    FakeIconHost host;
    // Set before the view exists; otherwise the answers could arrive before the spinners are
    // checked.
    host.hold = true;
    // Three outcomes are prepared: Known has a readable picture, Garbled has bytes that do not
    // decode, and Iconless has no entry at all. The last two must end in the same fallback.
    host.icons.insert("/Applications/Known.app", encodedImage(sampleAppIcon(), "PNG"));
    host.icons.insert("/Applications/Garbled.app", "not a picture");
    UiStoreFixture f;
    f.storeDocument(deckDocument(Json::array()));
    auto store = f.makeStore(true);
    QTemporaryDir dir;
    const int lookupsBefore = ui::AppIconCache::forProcess().lookupCount();
    auto view = showModuleQml(
        store.get(),
        "import QtQuick\nimport Orvane\nRow {\n"
        "  MacAppIcon { objectName: \"known\"; appPath: \"/Applications/Known.app\"; size: 64;"
        " fallbackIcon: \"star\" }\n"
        "  MacAppIcon { objectName: \"none\"; appPath: \"/Applications/Iconless.app/\"; size: 64;"
        " fallbackIcon: \"star\"; fallbackSize: 32 }\n"
        "  MacAppIcon { objectName: \"noneAgain\"; appPath: \"/Applications/Iconless.app\";"
        " size: 64; fallbackIcon: \"star\" }\n"
        "  MacAppIcon { objectName: \"garbled\"; appPath: \"/Applications/Garbled.app\"; size: 64;"
        " fallbackIcon: \"star\" }\n"
        "}\n",
        dir, {300, 80});
    ASSERT_TRUE(view && view->rootObject());
    auto icon = [&](const char *name) { return findItem(*view, QString::fromUtf8(name)); };
    // Finds the MacAppIcon by its object name, then asks whether the named part inside it is
    // visible.
    auto shown = [&](const char *view_, const char *part) { return visibleNamed(icon(view_), part); };

    // Drawn, asked, not answered yet: spinners only.
    ASSERT_TRUE(waitUntil([&] { return host.calls.size() == 3; }));
    // Calls are counted by path, so these four items give three entries: both Iconless spellings
    // share one.
    for (const char *name : {"known", "none", "noneAgain", "garbled"}) {
        EXPECT_TRUE(icon(name)->property("loading").toBool()) << name;
        EXPECT_TRUE(shown(name, "appIconSpinner")) << name;
        EXPECT_FALSE(shown(name, "appIconFallback")) << name;
        EXPECT_FALSE(shown(name, "appIconImage")) << name;
    }
    auto *spinner = qobject_cast<QQuickItem *>(findNamed(icon("known"), "appIconSpinner"));
    EXPECT_EQ(spinner->width(), 14);
    EXPECT_EQ(spinner->height(), 14);

    host.release();
    ASSERT_TRUE(waitUntil([&] { return shown("known", "appIconImage"); }));
    for (const char *name : {"none", "noneAgain", "garbled"}) {
        // Only the fallback needs waiting for; once it is visible, the image and spinner must
        // already be hidden.
        EXPECT_TRUE(waitUntil([&] { return shown(name, "appIconFallback"); })) << name;
        EXPECT_FALSE(shown(name, "appIconImage")) << name;
        EXPECT_FALSE(shown(name, "appIconSpinner")) << name;
    }
    EXPECT_FALSE(shown("known", "appIconFallback"));
    // The 32 comes from fallbackSize on this item, not from its size of 64.
    EXPECT_EQ(findNamed(icon("none"), "appIconFallback")->property("font").value<QFont>().pixelSize(), 32);

    // With and without the trailing "/": one entry, one call.
    EXPECT_EQ(host.calls.value("/Applications/Iconless.app"), 1);
    EXPECT_EQ(host.calls.value("/Applications/Known.app"), 1);
    EXPECT_EQ(host.calls.value("/Applications/Garbled.app"), 1);
    EXPECT_EQ(ui::AppIconCache::forProcess().lookupCount() - lookupsBefore, 3);

    // A later view of a path answered before, failure included, asks nobody.
    QTemporaryDir second;
    auto later = showModuleQml(store.get(),
                               "import QtQuick\nimport Orvane\n"
                               "MacAppIcon { objectName: \"later\"; appPath: \"/Applications/Iconless.app/\"; size: 40;"
                               " fallbackIcon: \"star\" }\n",
                               second, {60, 60});
    ASSERT_TRUE(later && later->rootObject());
    EXPECT_TRUE(waitUntil([&] { return visibleNamed(later->rootObject(), "appIconFallback"); }));
    EXPECT_EQ(host.calls.value("/Applications/Iconless.app"), 1);
    // Still 3 after the second view: the failed lookup was remembered and not tried again.
    EXPECT_EQ(ui::AppIconCache::forProcess().lookupCount() - lookupsBefore, 3);
}

// The inner block destroys the view while its request is held, and the answer is released only
// afterwards. The lookup therefore must not depend on the item that started it.
TEST(MacAppIcon, AViewGoneBeforeTheAnswerStillFillsTheCache)
{
    FakeIconHost host;
    host.hold = true;
    // This path must not be used by another test in the process: a cached answer would mean no
    // host call, and the wait for that call would fail.
    host.icons.insert("/Applications/Brief.app", encodedImage(sampleAppIcon(), "PNG"));
    UiStoreFixture f;
    f.storeDocument(deckDocument(Json::array()));
    auto store = f.makeStore(true);
    {
        QTemporaryDir dir;
        auto view = showModuleQml(store.get(),
                                  "import QtQuick\nimport Orvane\n"
                                  "MacAppIcon { appPath: \"/Applications/Brief.app\"; size: 40 }\n",
                                  dir, {60, 60});
        ASSERT_TRUE(view && view->rootObject());
        // The request has to reach the host before the block closes, or the view could go away
        // without having asked.
        ASSERT_TRUE(waitUntil([&] { return host.calls.value("/Applications/Brief.app") == 1; }));
    }
    host.release();
    EXPECT_TRUE(waitUntil([&] { return ui::AppIconCache::forProcess().contains("/Applications/Brief.app"); }));
    // Failed lookups are remembered too, so this checks that the picture itself arrived.
    EXPECT_FALSE(ui::AppIconCache::forProcess().image("/Applications/Brief.app").isNull());
}

TEST(DeckPreview, AnApplicationSlotShowsItsIconOnATransparentSlot)
{
    FakeIconHost host;
    host.icons.insert("/Applications/Preview.app", encodedImage(sampleAppIcon(), "PNG"));
    UiStoreFixture f;
    f.storeDocument(deckDocument(Json::array()));
    auto store = f.makeStore(true);
    QTemporaryDir dir;
    auto view = showModuleQml(store.get(),
                              "import QtQuick\nimport Orvane\n"
                              "DeckPreview { objectName: \"preview\"; slotsPreview: [\n"
                              "  { filled: true, background: \"#4f8cff\", icon: \"play\", appPath: \"\" },\n"
                              "  { filled: true, background: \"#ff6b5a\", icon: \"appWindow\","
                              " appPath: \"/Applications/Preview.app/\" },\n"
                              "  { filled: false }, { filled: false }, { filled: false }, { filled: false },\n"
                              "  { filled: false }, { filled: false } ] }\n",
                              dir, {44, 26});
    ASSERT_TRUE(view && view->rootObject());
    QList<QQuickItem *> icons;
    // Eight slots give eight icon items, the two filled and the six empty ones alike. Waiting for
    // the full count makes the visibility check below cover every slot.
    ASSERT_TRUE(waitUntil([&] { return (icons = itemsNamed(view->rootObject(), "previewAppIcon")).size() == 8; }));
    QQuickItem *shown = nullptr;
    for (QQuickItem *icon : icons) {
        if (icon->isVisible()) {
            // The pointer is still null at the first visible icon; a second one finds it set and
            // fails here.
            EXPECT_FALSE(shown) << "one slot shows an application icon";
            shown = icon;
        }
    }
    ASSERT_TRUE(shown);
    // Index 1 is the second slot, the only one with a non-empty appPath; the first is filled but
    // names no application.
    EXPECT_EQ(shown, icons.at(1));
    EXPECT_EQ(shown->property("size").toReal(), 8);
    // The slot was given the background #ff6b5a, so an alpha of 0 shows that the application icon
    // overrides it.
    EXPECT_EQ(shown->parentItem()->property("color").value<QColor>().alpha(), 0) << "on a transparent slot";
    EXPECT_TRUE(waitUntil([&] { return visibleNamed(shown, "appIconImage"); }));
    EXPECT_EQ(host.calls.value("/Applications/Preview.app"), 1);
    EXPECT_EQ(host.calls.size(), 1) << "slots without an application ask nothing";
}
