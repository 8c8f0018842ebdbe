// A new user's first minutes on a real X11 display with a window manager, driven by
// the X server's pointer: the designer and its inspector inside the smallest window,
// the window coming back as it was left, a deleted tile leaving every other in its
// slot, the GIF search's field, and a large photo made the tile's picture.
#include "../ui/phone_shell_fixture.h"
#include "pointer_designer.h"
#include "ui/desktop/shell/window_geometry.h"
#include "window_manager.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const QSize kSmallest(900, 720);

// The desktop window as the program opens it: at its kept size, under the WM.
struct KeptWindow {
    explicit KeptWindow(AppStore *store)
    {
        ui::StoreBridge::setStore(store);
        QString error;
        view = ui::createRootView(true, &error);
        EXPECT_TRUE(view) << error.toStdString();
        if (!view)
            return;
        keeper = new ui::WindowGeometryKeeper(view.get(), store->prefs(), kSmallest);
        keeper->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    std::unique_ptr<QQuickView> view;
    ui::WindowGeometryKeeper *keeper = nullptr; // the window's child
};

// What of the window's controls reaches past its left or right edge (the panels
// scroll up and down, never sideways).
QStringList cutOffSideways(QQuickWindow *window)
{
    const QRect inside = window->geometry();
    QStringList cut;
    for (const AccessibleNode &node : accessibleTree(window))
        if (!node.invisible && node.rect.isValid() && node.role != QAccessible::Window
            && (node.rect.left() < inside.left() || node.rect.right() > inside.right()))
            cut << QString("%1 (%2..%3)").arg(node.name).arg(node.rect.left()).arg(node.rect.right());
    return cut;
}

// The positions of the deck's tiles by id, as the program last wrote them.
QMap<QString, int> savedPositions(const QString &dir, const QString &deckId)
{
    QMap<QString, int> positions;
    for (const Json &deck : savedDecks(dir))
        if (deck.value("id", "") == deckId.toStdString())
            for (const Json &tile : deck["tiles"])
                positions.insert(QString::fromStdString(tile["id"].get<std::string>()), tile["position"].get<int>());
    return positions;
}

} // namespace

TEST(FirstMinutes, TheDesignerFitsTheSmallestWindowWhichComesBackAsItWasLeft)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    WindowManager wm;
    ASSERT_TRUE(wm.running()) << "openbox did not start (scripts/install-deps installs it)";
    UiStoreFixture f;
    f.storeDocument(uiDocument(true, {pairedPhone()}));
    auto store = f.makeStore(true);

    {
        KeptWindow first(store.get());
        QQuickWindow *window = first.view.get();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->size(), kSmallest) << "a first start opens at the smallest size";
        ASSERT_TRUE(waitUntil([&] { return findAccessible(window, QAccessible::Button, "New Page").has_value(); }));
        spin(300ms);
        EXPECT_EQ(cutOffSideways(window), QStringList());

        // A tile clicked: the inspector opens beside the shrunk mock-up, all of it inside.
        const auto tile = findAccessibleStartingWith(window, QAccessible::Button, slotNamePrefix(0));
        ASSERT_TRUE(tile);
        clickWithPointer(tile->rect.center());
        ASSERT_TRUE(waitUntil([&] { return findAccessible(window, QAccessible::Pane, "Inspector").has_value(); }));
        spin(400ms);
        const auto pane = findAccessible(window, QAccessible::Pane, "Inspector");
        ASSERT_TRUE(pane);
        EXPECT_LE(pane->rect.right(), window->geometry().right());
        EXPECT_EQ(pane->rect.width(), 320);
        EXPECT_EQ(cutOffSideways(window), QStringList());
        EXPECT_TRUE(window->grabWindow().save(screenshotPath("designer-inspector-900x720")));

        // Its close button is under the pointer's reach.
        std::optional<AccessibleNode> close;
        for (const AccessibleNode &node : accessibleTree(window))
            if (node.role == QAccessible::Button && node.name == "Close" && pane->rect.contains(node.rect.center()))
                close = node;
        ASSERT_TRUE(close);
        clickWithPointer(close->rect.center());
        EXPECT_TRUE(waitUntil([&] { return !findAccessible(window, QAccessible::Pane, "Inspector").has_value(); }));

        // Made larger at the window manager: kept once it settles.
        ASSERT_TRUE(xdotool({"windowsize", QString::number(window->winId()), "1000", "760"}));
        ASSERT_TRUE(waitUntil([&] { return window->size() == QSize(1000, 760); }));
        EXPECT_TRUE(
            waitUntil([&] { return ui::keptWindowGeometry(store->prefs(), kSmallest).size == QSize(1000, 760); }));
    }

    {
        KeptWindow second(store.get());
        QQuickWindow *window = second.view.get();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->size(), QSize(1000, 760)) << "the next start opens at the size it was left";
        EXPECT_FALSE(window->windowStates() & Qt::WindowMaximized);
        window->showMaximized(); // asks the window manager, as its title bar does
        ASSERT_TRUE(
            waitUntil([&] { return (window->windowStates() & Qt::WindowMaximized) && window->width() > 1000; }));
        EXPECT_TRUE(waitUntil([&] { return ui::keptWindowGeometry(store->prefs(), kSmallest).maximized; }));
        spin(300ms);
        EXPECT_TRUE(window->grabWindow().save(screenshotPath("designer-maximized")));
    }

    KeptWindow third(store.get());
    QQuickWindow *window = third.view.get();
    ASSERT_TRUE(window);
    EXPECT_TRUE(waitUntil([&] { return (window->windowStates() & Qt::WindowMaximized) && window->width() > 1000; }))
        << "maximised again";
    window->showNormal();
    EXPECT_TRUE(waitUntil([&] { return window->size() == QSize(1000, 760); })) << "and back to the size it had";
}

TEST(FirstMinutes, DeletingATileAfterASwapLeavesEveryOtherTileInItsSlot)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    WindowManager wm;
    UiStoreFixture f;
    Json document = phoneDeckDocument();
    document["devices"] = Json::array({pairedPhone().toJson()});
    f.storeDocument(document);
    auto store = f.makeStore(true);
    auto view = showRootView(store.get(), true, {1100, 760});
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "New Page").has_value(); }));
    spin(300ms);
    auto slotCentre = [&](int slot) {
        const auto node = findAccessibleStartingWith(view.get(), QAccessible::Button, slotNamePrefix(slot));
        EXPECT_TRUE(node) << slot;
        return node ? node->rect.center() : QPoint();
    };
    auto tileAt = [&](int slot) { return tileInSlot(*store->findDeck("deck_main"), slot); };

    dragWithPointer(slotCentre(0), slotCentre(1));
    ASSERT_EQ(tileAt(0)->id, "t_mic");
    ASSERT_EQ(tileAt(1)->id, "t_hello");
    store->flushPendingSave();
    QMap<QString, int> expected = savedPositions(f.dir.path(), "deck_main");
    ASSERT_EQ(expected.value("t_hello"), 1);
    expected.remove("t_guard");

    // The badge of the middle tile: not there while the pointer has only just come.
    QQuickItem *badge = findItemWhere(view->contentItem(), [](QQuickItem *item) {
        return item->objectName() == "deleteBadge" && item->parentItem()->property("tileId") == "t_guard";
    });
    ASSERT_TRUE(badge);
    const QPoint onBadge = view->mapToGlobal(badge->mapToScene({badge->width() / 2, badge->height() / 2}).toPoint());
    xdotool({"mousemove", QString::number(onBadge.x()), QString::number(onBadge.y())});
    spin(100ms);
    EXPECT_FALSE(badge->isVisible()) << "the pointer has not settled yet";
    ASSERT_TRUE(waitUntil([&] { return badge->isVisible(); }, 2s));

    // A double click on it deletes that tile only.
    xdotool({"click", "--repeat", "2", "--delay", "90", "1"});
    spin(600ms);
    EXPECT_FALSE(tileAt(2));
    store->flushPendingSave();
    EXPECT_EQ(savedPositions(f.dir.path(), "deck_main"), expected) << "every other tile where it was";
    view->grabWindow().save(screenshotPath("designer-after-delete"));
}

TEST(FirstMinutes, TheGifSearchTakesTheKeyboardAndASearchIsNoKey)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    const QByteArray envKey = qgetenv("GIPHY_API_KEY");
    qunsetenv("GIPHY_API_KEY");
    const auto restore = qScopeGuard([&] {
        if (!envKey.isEmpty())
            qputenv("GIPHY_API_KEY", envKey);
    });
    PointerDesigner d;
    ASSERT_TRUE(d.view);
    ASSERT_TRUE(d.inspectTile(0, "searchGiphy"));
    clickWithPointer(d.centreOf(QAccessible::Button, "Search Giphy"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(d.view.get(), QAccessible::Dialog, "GIF search").has_value(); }));
    spin(300ms);

    // Typed at once, and again after a click into the field: the words are a search.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(d.view->winId())}));
    xdotool({"type", "--delay", "30", "cats"});
    clickWithPointer(d.centreOf(QAccessible::EditableText, "Search GIPHY"));
    xdotool({"type", "--delay", "30", " dancing"});
    xdotool({"key", "Return"});
    spin(300ms);
    QQuickItem *field = qobject_cast<QQuickItem *>(findNamed(d.view->contentItem(), "giphySearchField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "cats dancing");
    EXPECT_FALSE(d.store->prefs().getString("orvane.giphy.v1")) << "no key was saved";
    d.saveShot("giphy-sheet-search-without-key");
}

TEST(FirstMinutes, ALargeWidePhotoBecomesTheTilesPictureCroppedAndPreviewed)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    // A camera-sized photo: noise at the sides keeps the file large, the middle third green.
    QImage photo(4800, 1600, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            photo.setPixel(x, y, x >= 1600 && x < 3200 ? qRgb(0x20, 0xC0, 0x40) : 0xff000000u | (seed >> 8));
        }
    QTemporaryDir dir;
    const QString file = dir.filePath("IMG_0042.JPG");
    ASSERT_TRUE(photo.save(file, "JPEG", 95));
    ASSERT_GT(QFileInfo(file).size(), 5 << 20);

    PointerDesigner d;
    ASSERT_TRUE(d.view);
    ASSERT_TRUE(d.inspectTile(0, "uploadImage", 260));
    clickWithPointer(d.centreOf(QAccessible::Button, "Upload Image"));
    QObject *chooser = findNamed(d.view->rootObject(), "imageChooser");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(waitUntil([&] { return chooser->property("visible").toBool(); }));
    // The chooser is the platform's own window: the file is handed over as its "Open" would.
    chooser->setProperty("selectedFile", QUrl::fromLocalFile(file));
    QMetaObject::invokeMethod(chooser, "accepted");
    QMetaObject::invokeMethod(chooser, "close");

    const QString deckId = d.store->findActiveDeck()->id;
    ASSERT_TRUE(waitUntil(
        [&] { return tileInSlot(*d.store->findDeck(deckId), 0)->actionConfig.contains("customImageBase64"); }));
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::StaticText, "Image too large (max 2 MB)"));
    QQuickItem *preview = findItem(*d.view, "customImagePreview");
    ASSERT_TRUE(preview);
    ASSERT_TRUE(waitUntil([&] { return preview->isVisible(); }));
    spin(400ms);
    const QImage shot = d.view->grabWindow();
    const QRectF box = preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height()));
    // Green across the preview, corners apart (they are rounded): the middle of the photo, not squashed.
    for (const QPointF at : {box.center(), box.topLeft() + QPointF(12, box.height() / 2),
                             box.topRight() + QPointF(-12, box.height() / 2)}) {
        const QColor seen = shot.pixelColor((at * shot.devicePixelRatio()).toPoint());
        EXPECT_LT(std::abs(seen.green() - 0xC0) + std::abs(seen.red() - 0x20) + std::abs(seen.blue() - 0x40), 60)
            << at.x() << "," << at.y() << " " << seen.name().toStdString();
    }
    d.saveShot("inspector-picture-preview");
}
