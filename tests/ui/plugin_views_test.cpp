// The project's example plugins in the designer: their actions in the palette under
// each plugin's name (and a broken plugin folder listed), their forms in the
// inspector drawn from the manifests, edits stored, and "Test" running the plugin.
#include "accessible_tree.h"
#include "mockup_fixture.h"
#include "services/actions/plugins/installed_plugins.h"
#include "ui/bridge/store_bridge.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

namespace {

Tile pluginTile(const char *id, const char *label, const char *plugin, const char *action, Json settings)
{
    settings["plugin"] = plugin;
    settings["action"] = action;
    Tile tile = _t(label, "zap", "violet", ActionType::plugin, settings);
    tile.id = id;
    return tile;
}

struct PluginDesigner {
    PluginDesigner()
    {
        QDir().mkpath(broken.filePath("broken"));
        QFile manifest(broken.filePath("broken/manifest.json"));
        EXPECT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write("{\"id\": \"broken\"}");
        manifest.close();
        qputenv("ORVANE_PLUGIN_DIRS", QByteArray(ORVANE_EXAMPLE_PLUGINS) + ":" + broken.path().toUtf8());
        plugins::rescanInstalledPlugins();

        f.storeDocument(uiDocument(true, {pairedPhone()}));
        store = f.makeStore(true);
        deckId = store->activeDeckId;
        while (!store->findDeck(deckId)->tiles.isEmpty())
            store->deleteTile(deckId, QString(store->findDeck(deckId)->tiles.first().id));
        store->addTile(deckId, pluginTile("tile_count", "Tea", "counter", "count", {{"step", 1}, {"unit", "cups"}}));
        Tile info = pluginTile("tile_info", "Load", "sysinfo", "show", {{"reading", "load"}, {"live", true}});
        info.position = 1;
        store->addTile(deckId, info);
        view = showRootView(store.get(), true, {1280, 1100});
    }
    ~PluginDesigner() { qunsetenv("ORVANE_PLUGIN_DIRS"); }

    std::optional<AccessibleNode> node(QAccessible::Role role, const QString &name)
    {
        std::optional<AccessibleNode> found;
        waitUntil([&] { return (found = findAccessible(view.get(), role, name)).has_value(); },
                  std::chrono::seconds(3));
        return found;
    }
    bool click(QAccessible::Role role, const QString &name)
    {
        const auto n = node(role, name);
        if (n)
            clickAccessible(view.get(), *n);
        spin(std::chrono::milliseconds(200));
        return n.has_value();
    }
    Json config(const char *tileId) const
    {
        for (const Tile &t : store->findDeck(deckId)->tiles)
            if (t.id == tileId)
                return t.actionConfig;
        return nullptr;
    }
    void screenshot(const QString &name)
    {
        spin(std::chrono::milliseconds(300));
        EXPECT_TRUE(view->grabWindow().save(QDir(screenshotDir()).filePath(name)));
    }

    QTemporaryDir broken;
    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
    QString deckId;
};

} // namespace

TEST(PluginViews, PaletteListsPluginActionsUnderTheirNamesAndTheBrokenFolder)
{
    PluginDesigner d;
    ASSERT_TRUE(d.view);
    ASSERT_TRUE(d.click(QAccessible::Button, "Controls"));
    for (const char *heading : {"Counter", "System Info"})
        EXPECT_TRUE(d.node(QAccessible::Heading, heading)) << heading;
    for (const char *entry : {"Count", "Countdown", "System Info"})
        EXPECT_TRUE(d.node(QAccessible::Button, entry)) << entry;
    EXPECT_TRUE(findAccessibleStartingWith(d.view.get(), QAccessible::StaticText,
                                           "Plugin not loaded: " + d.broken.filePath("broken") + " \u2014 "));
    // The picture shows the plugins' part: the palette scrolled to its end.
    QQuickItem *grid = findItem(*d.view, "catalogGrid");
    ASSERT_TRUE(grid);
    QMetaObject::invokeMethod(grid, "positionViewAtEnd");
    d.screenshot("plugins_catalog.png");

    // Search reaches the plugins' actions too.
    ASSERT_TRUE(d.click(QAccessible::EditableText, "Search..."));
    for (const char c : std::string("countd"))
        QTest::keyClick(d.view.get(), c);
    spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(d.node(QAccessible::Button, "Countdown"));
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::Button, "Count"));
}

TEST(PluginViews, InspectorDrawsTheManifestsFormAndTestRunsThePlugin)
{
    PluginDesigner d;
    ASSERT_TRUE(d.view);
    ASSERT_TRUE(d.click(QAccessible::Button, slotNamePrefix(0) + "Tea"));
    EXPECT_TRUE(d.node(QAccessible::StaticText, "Count \u2014 from the plugin \u201cCounter\u201d 1.0"));
    EXPECT_EQ(findItem(*d.view, "kindList")->property("displayText").toString(), "Plugin: Counter");
    ASSERT_TRUE(d.click(QAccessible::EditableText, "Step"));
    QTest::keyClick(d.view.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d.view.get(), '3');
    EXPECT_EQ(d.config("tile_count")["step"], 3);
    EXPECT_TRUE(d.node(QAccessible::EditableText, "Unit"));
    d.screenshot("plugins_inspector_counter.png");

    ASSERT_TRUE(d.click(QAccessible::Button, "Test"));
    EXPECT_TRUE(d.node(QAccessible::StaticText, "Counted 3 cups"));
    // The plugin's push reaches the mock-up's face.
    EXPECT_TRUE(d.node(QAccessible::Button, slotNamePrefix(0) + "Count 3"))
        << accessibleNames(d.view.get(), QAccessible::Button).join(" | ").toStdString();

    ASSERT_TRUE(d.click(QAccessible::Button, slotNamePrefix(1) + "Load"));
    EXPECT_TRUE(d.node(QAccessible::ComboBox, "Reading"));
    ASSERT_TRUE(d.click(QAccessible::CheckBox, "Keep the face up to date"));
    EXPECT_EQ(d.config("tile_info")["live"], false);
    d.screenshot("plugins_inspector_sysinfo.png");
}

// The phone's copy of a plugin tile takes the face its plugin pushed: the label over
// the tile's own, and the reading beside it as a screen reader reads a live tile.
TEST(PluginViews, PhoneTileShowsThePushedFace)
{
    UiStoreFixture f;
    Json doc = uiDocument(true);
    Json deck = {{"id", "deck_p"}, {"name", "Plugins"}, {"icon", "layers"}, {"theme", "default"}};
    deck["tiles"] = Json::array({pluginTile("t_tea", "Tea", "counter", "count", Json::object()).toJson()});
    doc["decks"] = Json::array({deck});
    doc["activeDeckId"] = "deck_p";
    f.storeDocument(doc);
    auto store = f.makeStore(false);
    store->connectionStatus = ConnectionStatus::connected;
    auto view = showRootView(store.get(), false, {390, 844});
    ASSERT_TRUE(view);
    EXPECT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Tea").has_value(); }))
        << accessibleNames(view.get(), QAccessible::Button).join(" | ").toStdString();

    store->liveData.insert("plugin:t_tea", "3");
    store->liveData.insert("plugin:t_tea:label", "Count 3");
    store->announce();
    EXPECT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Count 3, 3").has_value(); }))
        << accessibleNames(view.get(), QAccessible::Button).join(" | ").toStdString();
    EXPECT_FALSE(findAccessible(view.get(), QAccessible::Button, "Tea"));
}
