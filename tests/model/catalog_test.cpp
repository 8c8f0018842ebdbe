// The action catalogue, icon table, id maker and first-run templates.
#include "catalog/catalog.h"
#include "icons.h"
#include "ids.h"
#include "support/test_support.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace orvane;

TEST(Catalog, HasThirtySevenEntriesCoveringEveryKind)
{
    EXPECT_EQ(catalog().size(), 37);
    for (ActionType type : allActionTypes()) {
        const auto count = std::count_if(catalog().begin(), catalog().end(),
                                         [&](const ActionDef &d) { return d.type == type; });
        EXPECT_EQ(count, type == ActionType::media ? 3 : 1) << actionTypeName(type).toStdString();
        EXPECT_EQ(actionDef(type).type, type);
    }
    EXPECT_EQ(catalog().first().type, ActionType::brightnessDown);
    EXPECT_EQ(catalog()[35].type, ActionType::toggleRecording);
    EXPECT_EQ(catalog().last().type, ActionType::plugin); // stands for every plugin's actions
    for (const ActionDef &d : catalog())
        EXPECT_TRUE(d.config.is_object()) << d.label.toStdString();
}

TEST(Catalog, ActionDefLookups)
{
    struct Case {
        ActionType type;
        const char *label;
        const char *icon;
        const char *color;
        Json config;
    };
    const Case cases[] = {
        {ActionType::media, "Previous", "skipPrevious", "ink", {{"mediaCommand", "previous"}}},
        {ActionType::openUrl, "Open URL", "globe", "blue", {{"url", "https://"}}},
        {ActionType::meeting, "Join Meeting", "monitorPlay", "blue", {{"url", "https://"}}},
        {ActionType::openApp, "Launch App", "appWindow", "blue", {{"appName", "Safari"}}},
        {ActionType::toggleRecording, "Record", "record", "coral", Json::object()},
        {ActionType::hotkey,
         "Hotkey",
         "keyboard",
         "violet",
         {{"hotkeyKey", "c"},
          {"hotkeyCmd", true},
          {"hotkeyShift", false},
          {"hotkeyOpt", false},
          {"hotkeyCtrl", false}}},
        {ActionType::webhook,
         "Webhook",
         "webhook",
         "blue",
         {{"method", "POST"}, {"url", "https://"}, {"headers", "{}"}, {"body", "{}"}}},
        {ActionType::smartHome,
         "Smart Home",
         "home",
         "amber",
         {{"smartHomeProvider", "homeAssistant"},
          {"smartHomeUrl", "http://127.0.0.1:8123"},
          {"smartHomeToken", ""},
          {"smartHomeEntity", ""},
          {"smartHomeCommand", "toggle"}}},
        {ActionType::macro, "Macro", "layers", "violet", {{"actions", Json::array()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(actionTypeName(c.type).toStdString());
        const ActionDef &d = actionDef(c.type);
        EXPECT_EQ(d.label, c.label);
        EXPECT_EQ(d.icon, c.icon);
        EXPECT_EQ(d.color, c.color);
        EXPECT_EQ(d.config, c.config); // ordered_json: key order is part of the equality
    }
    EXPECT_EQ(actionDef(ActionType::shortcut).description, "Trigger a macOS Shortcut");
}

TEST(Catalog, DefaultValuesKeepTheirJsonTypes)
{
    const Json &delay = actionDef(ActionType::delay).config;
    // The type is checked apart from the value because Json compares 1000 and 1000.0 as equal.
    EXPECT_TRUE(delay["ms"].is_number_integer());
    EXPECT_EQ(delay["ms"], 1000);
    const Json &timer = actionDef(ActionType::timer).config;
    EXPECT_TRUE(timer["minutes"].is_number_integer());
    EXPECT_EQ(timer["minutes"], 5);
    const Json &webhook = actionDef(ActionType::webhook).config;
    // The defaults are the text "{}", not nested objects.
    EXPECT_TRUE(webhook["headers"].is_string());
    EXPECT_TRUE(webhook["body"].is_string());
    EXPECT_TRUE(actionDef(ActionType::hotkey).config["hotkeyCmd"].is_boolean());
}

TEST(Catalog, MediaEntriesDifferOnlyInCommand)
{
    QStringList labels, commands;
    for (const ActionDef &d : catalog())
        if (d.type == ActionType::media) {
            // Both lists grow in the same pass, so index i in each belongs to one entry: "Play"
            // goes with "playpause".
            labels << d.label;
            commands << QString::fromStdString(d.config["mediaCommand"].get<std::string>());
        }
    EXPECT_EQ(labels, (QStringList{"Previous", "Play", "Next"}));
    EXPECT_EQ(commands, (QStringList{"previous", "playpause", "next"}));
}

TEST(Catalog, IconChoicesAllResolveToTableGlyphs)
{
    ASSERT_EQ(iconChoices().size(), 42);
    EXPECT_EQ(iconChoices().first(), "zap");
    EXPECT_EQ(iconChoices().last(), "battery");
    // A set drops duplicates, so 42 here means no icon name is offered twice.
    EXPECT_EQ(QSet<QString>(iconChoices().begin(), iconChoices().end()).size(), 42);
    for (const QString &name : iconChoices()) {
        // The proper glyph of "zap" is also the fallback, so this test could not tell a hit from a
        // miss.
        if (name == "zap")
            continue;
        EXPECT_NE(iconFor(name), "bolt") << name.toStdString();
    }
}

TEST(Icons, IconForLooksUpAndFallsBackToBolt)
{
    const std::pair<QString, QString> cases[] = {
        {"play", "play_arrow_rounded"},
        {"clapper", "movie_creation_outlined"},
        {"moon", "nightlight_round"},
        {"battery", "battery_full_rounded"},
        {"zap", "bolt"},
        // Three names the original table lacked, which drew the bolt too.
        {"keyboard", "keyboard"},
        {"home", "home"},
        {"messageSquare", "forum"},
        {"", "bolt"},
        {"Play", "bolt"}, // names are case-sensitive
    };
    for (const auto &[name, glyph] : cases)
        EXPECT_EQ(iconFor(name), glyph) << name.toStdString();
}

TEST(Icons, SplitGlyphSeparatesStyleSuffix)
{
    // The endings _rounded, _outlined and _sharp are split off. The near misses _outline and
    // _round stay in the base, with "regular" as the style.
    const std::pair<QString, GlyphParts> cases[] = {
        {"play_arrow_rounded", {"play_arrow", "rounded"}},
        {"movie_creation_outlined", {"movie_creation", "outlined"}},
        {"bolt", {"bolt", "regular"}},
        {"mail_outline", {"mail_outline", "regular"}},
        {"nightlight_round", {"nightlight_round", "regular"}},
        {"star_sharp", {"star", "sharp"}},
        {"_rounded", {"_rounded", "regular"}}, // nothing left for a base name
        {"", {"", "regular"}},
    };
    for (const auto &[glyph, parts] : cases) {
        SCOPED_TRACE(glyph.toStdString());
        const GlyphParts got = splitGlyph(glyph);
        EXPECT_EQ(got.base, parts.base);
        EXPECT_EQ(got.style, parts.style);
    }
}

TEST(Ids, UidIsPrefixUnderscoreAndEightLowercaseHexDigits)
{
    const QString a = uid("deck");
    const QString b = uid("deck");
    // Four letters, the underscore and eight digits make 13. The length also rules out a trailing
    // newline, which $ in the pattern would let through.
    EXPECT_EQ(a.size(), 13);
    EXPECT_TRUE(QRegularExpression("^deck_[0-9a-f]{8}$").match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
    EXPECT_TRUE(QRegularExpression("^tile_[0-9a-f]{8}$").match(uid("tile")).hasMatch());
}

TEST(Templates, MakersSetPositionsIdsAndDefaults)
{
    Tile t = _t("Go", "zap", "teal", ActionType::shell);
    EXPECT_TRUE(t.id.startsWith("tile_"));
    EXPECT_EQ(t.actionConfig, Json::object());
    EXPECT_FALSE(t.requiresConfirmation);
    EXPECT_EQ(t.position, 0);
    EXPECT_FALSE(t.sound.has_value());

    // Read before the deck is made, to give createdAt a lower bound. The check allows equality
    // because both readings can fall on the same tick.
    const qint64 before = _now();
    // The same tile goes in three times with position 0, so the 2 expected for the last one has to
    // come from its index in the list.
    Deck d = _deck("D", "code", {t, t, t});
    EXPECT_TRUE(d.id.startsWith("deck_"));
    EXPECT_EQ(d.tiles[0].position, 0);
    EXPECT_EQ(d.tiles[2].position, 2);
    EXPECT_EQ(d.createdAt, d.updatedAt);
    EXPECT_GE(d.createdAt, before);
    EXPECT_FALSE(d.targetApp.has_value());
    EXPECT_EQ(d.theme, "default");
}

TEST(Templates, CreatorDeveloperMeetings)
{
    const QList<Deck> decks = buildTemplateDecks();
    ASSERT_EQ(decks.size(), 3);
    EXPECT_EQ(decks[0].name, "Creator");
    EXPECT_EQ(decks[0].icon, "clapper");
    EXPECT_EQ(decks[1].name, "Developer");
    EXPECT_EQ(decks[1].icon, "code");
    EXPECT_TRUE(decks[1].tiles.isEmpty());
    EXPECT_EQ(decks[2].name, "Meetings");
    EXPECT_EQ(decks[2].icon, "monitorPlay");
    EXPECT_TRUE(decks[2].tiles.isEmpty());

    struct Row {
        const char *label, *icon, *color;
        ActionType type;
        Json config;
        bool confirm;
    };
    // Confirmation does not follow from the action type: "Record" and "Export" ask for it, while
    // "Clip marker" is a shortcut too and does not.
    const Row rows[] = {
        {"Record", "video", "coral", ActionType::shortcut, {{"shortcutName", "Start Recording"}}, true},
        {"Camera", "camera", "blue", ActionType::toggleCamera, Json::object(), false},
        {"OBS Studio", "appWindow", "ink", ActionType::openApp, {{"appName", "OBS"}}, false},
        {"Export", "download", "teal", ActionType::shortcut, {{"shortcutName", "Export Project"}}, true},
        {"Final Cut", "appWindow", "violet", ActionType::openApp, {{"appName", "Final Cut Pro"}}, false},
        {"Clip marker", "hash", "amber", ActionType::shortcut, {{"shortcutName", "Add Marker"}}, false},
    };
    const QList<Tile> &tiles = decks[0].tiles;
    // Stops the test here on a wrong size, since the loop indexes six tiles.
    ASSERT_EQ(tiles.size(), 6);
    QSet<QString> ids;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(tiles[i].position, i);
        EXPECT_EQ(tiles[i].label, rows[i].label);
        EXPECT_EQ(tiles[i].icon, rows[i].icon);
        EXPECT_EQ(tiles[i].color, rows[i].color);
        EXPECT_EQ(tiles[i].actionType, rows[i].type);
        EXPECT_EQ(tiles[i].actionConfig, rows[i].config);
        EXPECT_EQ(tiles[i].requiresConfirmation, rows[i].confirm);
        EXPECT_FALSE(tiles[i].sound.has_value());
        ids.insert(tiles[i].id);
    }
    EXPECT_EQ(ids.size(), 6);
}

TEST(Templates, BuildingTwiceGivesFreshIdsAndTimes)
{
    const QList<Deck> first = buildTemplateDecks();
    // Lets the clock move on. Without the pause both builds could carry the same time and the
    // strict comparison below would fail.
    test::spin(std::chrono::milliseconds(5));
    const QList<Deck> second = buildTemplateDecks();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(first[i].id, second[i].id);
        EXPECT_GT(second[i].createdAt, first[i].createdAt);
    }
    // The first deck is the one with tiles, so tile ids are compared there.
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(first[0].tiles[i].id, second[0].tiles[i].id);
}
