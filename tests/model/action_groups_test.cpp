// The groups the palette and the kind lists show the actions in.
#include "catalog/action_groups.h"
#include "catalog/catalog_filter.h"
#include "icons.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The palette's controls as {group title, labels} runs, in showing order.
QList<std::pair<QString, QStringList>> runsOf(const QList<ActionDef> &entries)
{
    QList<std::pair<QString, QStringList>> runs;
    for (const ActionDef &def : entries) {
        if (runs.isEmpty() || runs.last().first != groupTitleOf(def))
            runs.append({groupTitleOf(def), {}});
        runs.last().second << def.label;
    }
    return runs;
}

} // namespace

TEST(ActionGroups, ControlsRunGroupByGroupInCatalogueOrderWithin)
{
    const QList<std::pair<QString, QStringList>> expected = {
        {"Apps and links", {"Switch Deck", "Open URL", "Join Meeting", "Open Folder"}},
        {"Media and sound", {"Previous", "Play", "Next", "Mute", "Vol -", "Vol +", "Mute Mic", "Spotify"}},
        {"Keys and text", {"Dictation", "Paste text", "Hotkey"}},
        {"System", {"Dim", "Bright", "KB Dim", "KB Bright", "Screenshot", "Timer", "System Action"}},
        {"Streaming and calls", {"Camera", "OBS Studio", "Zoom Control", "Discord Control", "Record"}},
        {"Live data", {"CPU Load", "Battery"}},
        {"Automation", {"Run Shortcut", "Shell command", "Delay", "Macro", "Webhook", "Smart Home"}},
    };
    EXPECT_EQ(runsOf(catalogControls()), expected);
    EXPECT_EQ(actionGroupOf(ActionType::openApp), ActionGroup::appsAndLinks);
}

TEST(ActionGroups, EntriesNamingTheirOwnGroupFollowTheBuiltInOnes)
{
    ActionDef pluginA{ActionType::shell, "Deploy", "", "rocket", "ink", Json::object(), "Acme tools"};
    ActionDef pluginB{ActionType::webhook, "Ping", "", "bell", "ink", Json::object(), "Beta kit"};
    ActionDef pluginA2{ActionType::shell, "Rollback", "", "refresh", "ink", Json::object(), "Acme tools"};
    const QList<ActionDef> entries = {pluginA,  actionDef(ActionType::statCpu), pluginB, actionDef(ActionType::shell),
                                      pluginA2, actionDef(ActionType::openUrl)};
    const QList<std::pair<QString, QStringList>> expected = {
        {"Apps and links", {"Open URL"}},       {"Live data", {"CPU Load"}}, {"Automation", {"Shell command"}},
        {"Acme tools", {"Deploy", "Rollback"}}, {"Beta kit", {"Ping"}},
    };
    EXPECT_EQ(runsOf(groupedByAction(entries)), expected);
}

TEST(ActionGroups, EveryControlDrawsAGlyphOfItsOwn)
{
    QSet<QString> glyphs;
    for (const ActionDef &def : catalogControls()) {
        // The three media entries share their kind; each still has its own glyph.
        const QString glyph = iconFor(def.icon);
        EXPECT_NE(glyph, "bolt") << def.label.toStdString() << " falls back to the bolt";
        EXPECT_FALSE(glyphs.contains(glyph)) << def.label.toStdString() << " shares " << glyph.toStdString();
        glyphs.insert(glyph);
    }
}
