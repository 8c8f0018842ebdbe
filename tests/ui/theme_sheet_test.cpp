// One deck of different tiles drawn in the designer's real phone mock-up and on
// the phone in each of the eleven themes: every theme draws its own face, the slots
// show what the look says (picture, application icon, emoji, icon) with the label
// (cut to one line) and the live reading under it, every text and icon reads on
// what lies behind it (measured off the pixels), application icons are looked up
// once for all themes, and the pictures are kept in build/screenshots
// (theme-<value>.png and phone-theme-<value>.png each, themes-sheet.png all
// together) for people to look at.
#include "mockup_fixture.h"
#include "pixel_contrast.h"
#include "ui/desktop/designer/tile_look.h"
#include "ui/tiles/deck_themes.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QSGRendererInterface>

using namespace orvane;
using namespace orvane::test;

namespace {

// FakeIconHost is given a picture for this path only. The other path stays without one, so its
// tile has to show the fallback.
constexpr const char *kKnownApp = "/Applications/Studio.app";
constexpr const char *kIconlessApp = "/Applications/Missing.app";

Json sheetTiles()
{
    const std::string picture = encodedImage(samplePicture(), "PNG").toBase64().toStdString();
    return Json::array({
        tileJson("t_play", "Play", "play", "blue", "media", 0, {{"action", "playPause"}}),
        // Named with a trailing "/": the lookup goes out without it.
        tileJson("t_app", "Studio", "appWindow", "coral", "openApp", 1,
                 {{"appName", "Studio"}, {"appPath", std::string(kKnownApp) + "/"}}),
        tileJson("t_pic", "Photo", "image", "violet", "shell", 2,
                 {{"command", "true"}, {"customImageBase64", picture}}),
        tileJson("t_mic", "Mic", "mic", "red", "muteMic", 3),
        tileJson("t_sel", "Terminal", "terminal", "ink", "shell", 4, {{"command", "ls"}}),
        tileJson("t_star", "A long label that cannot fit", "star", "amber", "openUrl", 5,
                 {{"url", "https://example.com"}}),
        tileJson("t_none", "Missing", "rocket", "green", "openApp", 6,
                 {{"appName", "Missing"}, {"appPath", kIconlessApp}}),
        tileJson("t_cpu", "CPU", "cpu", "teal", "statCpu", 7),
    });
}

// The texts and icons a slot shows, each at the contrast it needs against what is
// behind it (WCAG 2.1 AA): the label 4.5:1, the icon and the (large) reading 3:1.
void expectReadable(const QImage &shot, QQuickItem *tile, const std::string &where)
{
    struct Part {
        const char *name;
        qreal needed;
    };
    for (const Part part : {Part{"tileLabel", ui::kTextContrast}, Part{"tileIcon", ui::kIconContrast},
                            Part{"tileLiveValue", ui::kIconContrast}}) {
        auto *item = qobject_cast<QQuickItem *>(findNamed(tile, part.name));
        if (!item || !item->isVisible() || item->property("text").toString().isEmpty())
            continue;
        const PixelContrast c = pixelContrast(shot, textBox(item, shot));
        EXPECT_GE(c.ratio, part.needed) << where << " " << part.name << ": " << c.drawn.name().toStdString() << " on "
                                        << c.behind.name().toStdString() << " (painted "
                                        << item->property("color").value<QColor>().name(QColor::HexArgb).toStdString()
                                        << ")";
    }
}

// The selected id belongs to the tile in slot 4, which is checked for its selected state and, in
// the retro theme, for its sunken edges.
const QByteArray kProbe = "import QtQuick\nimport Orvane\n"
                          "Rectangle {\n"
                          "  color: \"#161618\"\n"
                          "  PhoneMockup { objectName: \"mockup\"; x: 40; y: 30; selectedTileId: \"t_sel\" }\n"
                          "}\n";

QQuickItem *tileAt(QQuickView &view, int slot) { return findItem(view, QStringLiteral("mockupTile%1").arg(slot)); }

ui::TileContent contentOf(QQuickItem *tile)
{
    return tile->property("look").value<QObject *>()->property("content").value<ui::TileContent>();
}

// What slot s should show in this theme.
ui::TileContent expectedContent(const QString &theme, int slot)
{
    using C = ui::TileContent;
    if (theme == "streamdeck")
        return slot == 2 ? C::FullImage : C::StreamDeck;
    if (slot == 2)
        return C::Image;
    if (slot == 1 || slot == 6)
        return C::AppIcon;
    return theme == "emoji" ? C::Emoji : C::Icon;
}

QColor pixelAt(const QImage &shot, QQuickItem *item, QPointF local)
{
    // The scene position is used directly as a pixel position, which holds only when the picture
    // is grabbed at a device pixel ratio of 1. The point must also lie inside the picture.
    const QPoint p = item->mapToScene(local).toPoint();
    return QColor(shot.pixel(p));
}

// A shown item of the window (popups included) whose text is this.
QQuickItem *visibleItemWithText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *child : root->childItems()) {
        // A hidden item is skipped with everything below it, so a match inside a closed popup is
        // not returned.
        if (!child->isVisible())
            continue;
        // The type check passes over plain text items with the same words, such as a button's own
        // label, so the caller gets the control that takes the click.
        if (child->property("text").toString() == text && child->inherits("QQuickAbstractButton"))
            return child;
        if (QQuickItem *found = visibleItemWithText(child, text))
            return found;
    }
    return nullptr;
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Shadows, glows and gradients are shader effects: the offscreen platform's
// software renderer leaves them out. With an X display at hand the test runs again
// in a child on the xcb platform (OpenGL through Mesa), which draws them.
bool ranUnderX(const char *test)
{
    // This check also ends the recursion: the child runs on xcb, gets false here and carries out
    // the test body itself. Without an X display the test goes on in this process with the
    // software renderer.
    if (QGuiApplication::platformName() != "offscreen" || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter keeps the child to the one named test; without it the child would run the whole
    // test program.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    // A child that has not ended after 240 seconds makes finished false and fails the check below,
    // which prints the output so far. The QProcess destructor then kills it.
    const bool finished = child.waitForFinished(240000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "under xcb:\n"
        << output.toStdString();
    // True means that the child was tried, not that it passed. A failure is already recorded by
    // the check above, so the caller only has to return.
    return true;
}

// The eleven pictures in three columns, each under its menu text.
QImage sheetOf(const QList<std::pair<QString, QImage>> &shots)
{
    // The first picture sets the cell size for all, so the list must not be empty and the pictures
    // should share one size.
    const QSize cell = shots.first().second.size();
    const int columns = 3;
    const int caption = 28;
    // Rounds up so that a part-filled row gets its space: 11 pictures give (11 + 2) / 3 = 4 rows,
    // the last one holding two.
    const int rows = int((shots.size() + columns - 1) / columns);
    QImage sheet(columns * cell.width(), rows * (cell.height() + caption), QImage::Format_RGB32);
    sheet.fill(QColor(0x10, 0x10, 0x12));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    for (qsizetype i = 0; i < shots.size(); ++i) {
        // Fills row by row. With cells of 680 by 380, picture 4 goes to column 1, row 1, so its
        // caption starts at (680, 408) and the picture itself 28 lower.
        const QPoint at(int(i % columns) * cell.width(), int(i / columns) * (cell.height() + caption));
        p.setPen(Qt::white);
        p.drawText(QRect(at, QSize(cell.width(), caption)), Qt::AlignCenter, shots[i].first);
        p.drawImage(at + QPoint(0, caption), shots[i].second);
    }
    return sheet;
}

} // namespace

TEST(ThemeSheet, EveryThemeDrawsTheMockupTilesItsOwnWay)
{
    if (ranUnderX("ThemeSheet.EveryThemeDrawsTheMockupTilesItsOwnWay"))
        return;
    FakeIconHost host;
    host.icons.insert(kKnownApp, encodedImage(sampleAppIcon(), "PNG"));
    UiStoreFixture f;
    f.storeDocument(deckDocument(sheetTiles()));
    auto store = f.makeStore(true);
    store->liveData.insert("statCpu", "11%");
    QTemporaryDir dir;
    ConsoleCapture console;
    auto view = showModuleQml(store.get(), kProbe, dir, {680, 380});
    ASSERT_TRUE(view && view->rootObject());
    const bool effectsDrawn = view->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
    if (!effectsDrawn)
        std::cout << "Software rendering: shadows and glows are not in the pictures" << std::endl;

    QList<std::pair<QString, QImage>> shots;
    QSet<QByteArray> firstTileLooks;
    for (const ui::DeckThemeChoice &choice : ui::deckThemeChoices()) {
        const std::string name = choice.value.toStdString();
        store->updateDeckTheme("d_sheet", choice.value);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *tile = tileAt(*view, 0);
            return tile && tile->property("theme").toString() == choice.value;
        })) << name;

        // Application icons answered, pictures loaded, 150 ms changes run out.
        ASSERT_TRUE(waitUntil([&] {
            return visibleNamed(tileAt(*view, 1), "appIconImage") && visibleNamed(tileAt(*view, 6), "appIconFallback");
        })) << name;
        ASSERT_TRUE(waitUntil([&] {
            auto *still = qobject_cast<QQuickItem *>(findNamed(tileAt(*view, 2), "tileStill"));
            return still && still->property("status").toInt() == 1; // Image.Ready
        })) << name;
        spin(std::chrono::milliseconds(400));

        const QImage shot = view->grabWindow();
        ASSERT_FALSE(shot.isNull()) << name;
        for (int slot = 0; slot < 8; ++slot) {
            QQuickItem *tile = tileAt(*view, slot);
            ASSERT_TRUE(tile) << name << " slot " << slot;
            EXPECT_EQ(contentOf(tile), expectedContent(choice.value, slot)) << name << " slot " << slot;
            // Every face but a whole picture names its tile.
            auto *label = qobject_cast<QQuickItem *>(findNamed(tile, "tileLabel"));
            const bool named = expectedContent(choice.value, slot) != ui::TileContent::FullImage;
            ASSERT_TRUE(label) << name << " slot " << slot;
            EXPECT_EQ(label->isVisible(), named) << name << " slot " << slot;
            if (named) {
                EXPECT_EQ(label->property("text").toString(), tile->property("faceLabel").toString())
                    << name << " slot " << slot;
            }
            expectReadable(shot, tile, name + " slot " + std::to_string(slot));
        }
        EXPECT_TRUE(tileAt(*view, 4)->property("selected").toBool());
        auto *longLabel = findNamed(tileAt(*view, 5), "tileLabel");
        EXPECT_TRUE(longLabel && longLabel->property("truncated").toBool()) << name << ": elided to one line";
        auto *reading = findNamed(tileAt(*view, 7), "tileLiveValue");
        ASSERT_TRUE(reading) << name;
        EXPECT_EQ(reading->property("text").toString(), "11%") << name;
        EXPECT_TRUE(qobject_cast<QQuickItem *>(reading)->isVisible()) << name;
        if (choice.value == "emoji") {
            auto *emoji = findNamed(tileAt(*view, 3), "tileEmoji");
            ASSERT_TRUE(emoji);
            EXPECT_EQ(emoji->property("text").toString(), QString::fromUtf8("🎤"));
        }
        ASSERT_TRUE(shot.save(QDir(screenshotDir()).filePath("theme-" + choice.value + ".png"))) << name;
        shots.append({choice.menuText, shot});

        QQuickItem *first = tileAt(*view, 0);
        const QRectF box = first->mapRectToScene(QRectF(0, 0, first->width(), first->height()));
        const QImage face = shot.copy(box.toRect());
        firstTileLooks.insert(
            QCryptographicHash::hash(QByteArrayView(face.constBits(), face.sizeInBytes()), QCryptographicHash::Md5));

        // Painted the same way by every renderer.
        if (choice.value == "neo_brutalism") {
            EXPECT_EQ(pixelAt(shot, first, {10, 10}).name(), "#ff90e8") << "slot 0's palette colour between its dots";
            EXPECT_EQ(pixelAt(shot, tileAt(*view, 1), {10, 10}).name(), "#ffc900");
        }
        if (choice.value == "retro") {
            const qreal mid = first->height() / 2;
            EXPECT_EQ(pixelAt(shot, first, {1, mid}).name(), "#ffffff") << "raised: light left edge";
            EXPECT_EQ(pixelAt(shot, first, {first->width() - 2, mid}).name(), "#404040") << "dark right edge";
            EXPECT_EQ(pixelAt(shot, first, {first->width() / 2, 10}).name(), "#c0c0c0") << "silver face";
            QQuickItem *selected = tileAt(*view, 4);
            EXPECT_EQ(pixelAt(shot, selected, {1, mid}).name(), "#808080") << "selected: sunken";
            EXPECT_EQ(pixelAt(shot, selected, {selected->width() - 2, mid}).name(), "#ffffff");
        }
    }
    EXPECT_EQ(firstTileLooks.size(), 11) << "each theme draws the same tile differently";

    // One lookup per application for all eleven themes, by the path without its "/".
    EXPECT_EQ(host.calls.value(kKnownApp), 1);
    EXPECT_EQ(host.calls.value(kIconlessApp), 1);
    EXPECT_EQ(host.calls.size(), 2) << host.calls.keys().join(", ").toStdString();

    ASSERT_TRUE(sheetOf(shots).save(QDir(screenshotDir()).filePath("themes-sheet.png")));
    EXPECT_FALSE(console.contains("qrc:/Orvane/")) << console.lines().join("\n").toStdString();
}

TEST(ThemeMenu, ShowsTheDecksThemeAndChangesIt)
{
    UiStoreFixture f;
    // The deck starts with a theme other than the default, so the menu's first text has to come
    // from the stored deck.
    f.storeDocument(deckDocument(sheetTiles(), "hologram"));
    auto store = f.makeStore(true);
    QTemporaryDir dir;
    auto view = showModuleQml(store.get(),
                              "import QtQuick\nimport Orvane\n"
                              "Rectangle { color: \"#161618\"; DesignMainArea { anchors.fill: parent } }\n",
                              dir, {900, 600});
    ASSERT_TRUE(view && view->rootObject());
    QQuickItem *menu = findItem(*view, "themeMenu");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->width(), 160);
    EXPECT_EQ(menu->height(), 32);
    EXPECT_EQ(menu->property("displayText").toString(), "Hologram Theme");
    EXPECT_EQ(menu->property("count").toInt(), 11);
    EXPECT_EQ(accessibleName(menu), "Theme");

    // Chosen from the list as a person would: open it, pick "Retro Theme".
    clickItem(*view, menu);
    QQuickItem *retro = nullptr;
    // The search starts at the window's content item because an open popup is not a child of the
    // QML root object. The assignment inside the condition keeps the item found for the steps
    // below.
    ASSERT_TRUE(
        waitUntil([&] { return (retro = visibleItemWithText(view->contentItem(), "Retro Theme")) != nullptr; }));
    EXPECT_EQ(accessibleName(retro), "Retro Theme");
    // Without this wait the click could miss, as the entry may still be moving when its position
    // is read.
    spin(std::chrono::milliseconds(300)); // the list opens with a short transition
    clickItem(*view, retro);
    // Checks both directions: the choice reaches the store, and the menu then shows the new theme.
    EXPECT_TRUE(waitUntil([&] { return store->activeDeck()->theme == "retro"; }));
    EXPECT_TRUE(waitUntil([&] { return menu->property("displayText").toString() == "Retro Theme"; }));

    // A theme changed elsewhere shows too; an unknown one reads as the default.
    store->updateDeckTheme("d_sheet", "glitter");
    EXPECT_TRUE(waitUntil([&] { return menu->property("displayText").toString() == "Default Theme"; }));
    EXPECT_EQ(menu->property("currentIndex").toInt(), 0);
}

TEST(MockupTile, PointerOverLightsTheTileAndOffersADeleteBadge)
{
    UiStoreFixture f;
    f.storeDocument(deckDocument(sheetTiles(), "hologram"));
    auto store = f.makeStore(true);
    QTemporaryDir dir;
    auto view = showModuleQml(store.get(),
                              "import QtQuick\nimport Orvane\n"
                              "Rectangle {\n"
                              "  property string clicked: \"\"\n"
                              "  color: \"#161618\"\n"
                              "  PhoneMockup { x: 40; y: 30; onTileClicked: id => parent.clicked = id }\n"
                              "}\n",
                              dir, {680, 380});
    ASSERT_TRUE(view && view->rootObject());
    QQuickItem *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = tileAt(*view, 0)) != nullptr; }));
    QObject *look = tile->property("look").value<QObject *>();
    auto *badge = qobject_cast<QQuickItem *>(findNamed(tile, "deleteBadge"));
    ASSERT_TRUE(look && badge);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_NEAR(look->property("fill").value<QColor>().alphaF(), 0.1, 0.01);

    QTest::mouseMove(view.get(), tile->mapToScene({tile->width() / 2, tile->height() / 2}).toPoint());
    ASSERT_TRUE(waitUntil([&] { return badge->isVisible(); }));
    EXPECT_TRUE(tile->property("pointerOver").toBool());
    EXPECT_NEAR(look->property("fill").value<QColor>().alphaF(), 0.2, 0.01) << "hologram lights under the pointer";
    // The badge sits over the top-right corner, 8 outside the tile.
    const QRectF badgeBox = badge->mapRectToItem(tile, QRectF(0, 0, badge->width(), badge->height()));
    EXPECT_EQ(badgeBox.right(), tile->width() + 8);
    EXPECT_EQ(badgeBox.top(), -8);

    clickItem(*view, tile);
    EXPECT_EQ(view->rootObject()->property("clicked").toString(), "t_play");
    ASSERT_EQ(store->activeDeck()->tiles.size(), 8);

    QTest::mouseMove(view.get(), badge->mapToScene({badge->width() / 2, badge->height() / 2}).toPoint());
    ASSERT_TRUE(waitUntil([&] { return badge->isVisible(); }));
    clickItem(*view, badge);
    EXPECT_TRUE(waitUntil([&] { return store->activeDeck()->tiles.size() == 7; }));
    const auto deck = store->activeDeck();
    for (const Tile &t : deck->tiles)
        EXPECT_NE(t.id, "t_play");
}

// The same deck on the phone (its deck page, the link up) in each theme.
TEST(ThemeSheet, EveryThemeNamesThePhonesTilesReadably)
{
    if (ranUnderX("ThemeSheet.EveryThemeNamesThePhonesTilesReadably"))
        return;
    UiStoreFixture f;
    f.storeDocument(deckDocument(sheetTiles()));
    auto store = f.makeStore(false);
    store->liveData.insert("statCpu", "11%");
    QTemporaryDir dir;
    const QByteArray probe = "import QtQuick\nimport Orvane\n"
                             "Rectangle {\n"
                             "  color: \"black\"\n"
                             "  PhoneDeckPage { anchors.fill: parent; deckId: \"d_sheet\"; current: true }\n"
                             "}\n";
    auto view = showModuleQml(store.get(), probe, dir, {780, 400});
    ASSERT_TRUE(view && view->rootObject());
    for (const ui::DeckThemeChoice &choice : ui::deckThemeChoices()) {
        const std::string name = choice.value.toStdString();
        store->updateDeckTheme("d_sheet", choice.value);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *tile = findItem(*view, "phoneTile0");
            return tile && tile->property("theme").toString() == choice.value;
        })) << name;
        spin(std::chrono::milliseconds(400));

        const QImage shot = view->grabWindow();
        ASSERT_FALSE(shot.isNull()) << name;
        for (int slot = 0; slot < 8; ++slot) {
            QQuickItem *tile = findItem(*view, QStringLiteral("phoneTile%1").arg(slot));
            ASSERT_TRUE(tile) << name << " slot " << slot;
            const bool wholePicture = choice.value == "streamdeck" && slot == 2;
            auto *label = qobject_cast<QQuickItem *>(findNamed(tile, "tileLabel"));
            ASSERT_EQ(label != nullptr && label->isVisible(), !wholePicture) << name << " slot " << slot;
            if (label) {
                EXPECT_EQ(label->property("text").toString(), tile->property("faceLabel").toString())
                    << name << " slot " << slot;
            }
            expectReadable(shot, tile, name + " slot " + std::to_string(slot));
        }
        auto *longLabel = findNamed(findItem(*view, "phoneTile5"), "tileLabel");
        EXPECT_TRUE(longLabel && longLabel->property("truncated").toBool()) << name << ": elided to one line";
        auto *reading = findNamed(findItem(*view, "phoneTile7"), "tileLiveValue");
        ASSERT_TRUE(reading) << name;
        EXPECT_EQ(reading->property("text").toString(), "11%") << name;
        ASSERT_TRUE(shot.save(QDir(screenshotDir()).filePath("phone-theme-" + choice.value + ".png"))) << name;
    }
}
