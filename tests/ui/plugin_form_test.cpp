// A plugin action's settings form as the inspector reads and stores it: secrets never
// shown back, key combinations stored as text, and a missing plugin said so.
#include "inspector_fixture.h"
#include "services/actions/plugins/installed_plugins.h"
#include "ui/desktop/inspector/plugin_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

namespace {

struct PluginInstalled {
    PluginInstalled()
    {
        QDir().mkpath(dir.filePath("demo"));
        QFile manifest(dir.filePath("demo/manifest.json"));
        EXPECT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(R"({"id":"demo","name":"Demo","version":"2.1","program":"sh","actions":[{"name":"go",
            "fields":[{"key":"token","type":"secret","label":"Token"},{"key":"keys","type":"keys","label":"Keys"}]}]})");
        manifest.close();
        qputenv("ORVANE_PLUGIN_DIRS", dir.path().toUtf8());
        plugins::rescanInstalledPlugins();
    }
    ~PluginInstalled()
    {
        qunsetenv("ORVANE_PLUGIN_DIRS");
        plugins::rescanInstalledPlugins();
    }
    QTemporaryDir dir;
};

Tile demoTile(const char *plugin)
{
    Tile tile = _t("Go", "zap", "violet", ActionType::plugin, Json{{"plugin", plugin}, {"action", "go"}});
    tile.id = "tile_go";
    return tile;
}

} // namespace

TEST(PluginForm, SecretsStayHiddenAndKeyCombinationsAreStoredAsText)
{
    PluginInstalled installed;
    InspectorOverStore s(demoTile("demo"));
    EXPECT_EQ(s.inspector.fields().value(0).toMap().value("label").toString(),
              "go \u2014 from the plugin \u201cDemo\u201d 2.1");

    s.inspector.editText(-1, "token", "hunter2");
    EXPECT_EQ(s.config()["token"], "hunter2");
    EXPECT_EQ(s.field("token").value("kind"), "password");
    EXPECT_EQ(s.field("token").value("text"), "");
    EXPECT_EQ(s.field("token").value("hasValue"), true);

    s.inspector.editHotkey(-1, "keys", {{"hotkeyKey", "m"}, {"hotkeyCtrl", true}, {"hotkeyShift", true}});
    EXPECT_EQ(s.config()["keys"], "shift+ctrl+m");
    // A modifier toggled alone keeps the rest of the combination.
    s.inspector.editHotkey(-1, "keys", {{"hotkeyShift", false}});
    EXPECT_EQ(s.config()["keys"], "ctrl+m");
    const QVariantMap shown = s.field("keys").value("hotkey").toMap();
    EXPECT_EQ(shown.value("hotkeyKey"), "m");
    EXPECT_EQ(shown.value("hotkeyCtrl"), true);
    EXPECT_EQ(shown.value("hotkeyShift"), false);
}

TEST(PluginForm, CombinationTextsReadBack)
{
    const struct {
        const char *text;
        Json hotkey;
    } cases[] = {
        {"ctrl+shift+m",
         {{"hotkeyKey", "m"}, {"hotkeyCmd", false}, {"hotkeyShift", true}, {"hotkeyOpt", false}, {"hotkeyCtrl", true}}},
        {"super+Return",
         {{"hotkeyKey", "Return"},
          {"hotkeyCmd", true},
          {"hotkeyShift", false},
          {"hotkeyOpt", false},
          {"hotkeyCtrl", false}}},
        // "shift" alone is the key, not a modifier of nothing.
        {"shift",
         {{"hotkeyKey", "shift"},
          {"hotkeyCmd", false},
          {"hotkeyShift", false},
          {"hotkeyOpt", false},
          {"hotkeyCtrl", false}}},
        {"",
         {{"hotkeyKey", ""},
          {"hotkeyCmd", false},
          {"hotkeyShift", false},
          {"hotkeyOpt", false},
          {"hotkeyCtrl", false}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::hotkeyFromCombination(c.text), c.hotkey) << c.text;
}

TEST(PluginForm, MissingPluginSaysSo)
{
    PluginInstalled installed;
    InspectorOverStore s(demoTile("gone"));
    const QVariantList fields = s.inspector.fields();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].toMap().value("kind"), "note");
    EXPECT_EQ(fields[0].toMap().value("label"), "The plugin \u201cgone\u201d is not installed.");
}
