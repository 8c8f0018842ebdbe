// Finding things in the desktop window under a real pointer: the grouped palette
// and kind list, an OBS tile's connection and its Test against an OBS with a
// password, the auto-switch picker over installed applications, and the activity
// view filled by a linked phone.
#include "catalog/action_groups.h"
#include "pointer_designer.h"
#include "services/protocol.h"
#include "support/service_fakes.h"
#include "support/temp_applications.h"
#include "support/ws_peer.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QRegularExpression>
#include <algorithm>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

bool onXcb() { return QGuiApplication::platformName() == "xcb"; }

// The first shown item of the name in the window's visual tree (popups included).
QQuickItem *shownItem(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = shownItem(child, name))
            return found;
    return nullptr;
}

QQuickItem *itemWithText(QQuickItem *root, const QString &text)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->property("text").toString() == text && !root->inherits("QQuickTextInput"))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = itemWithText(child, text))
            return found;
    return nullptr;
}

bool hasNode(QWindow *window, QAccessible::Role role, const QString &name)
{
    return findAccessible(window, role, name).has_value();
}

// Clears the focused field and types `text` into it, as a person would.
void retype(const QString &text)
{
    xdotool({"key", "ctrl+a", "BackSpace"});
    if (!text.isEmpty())
        xdotool({"type", "--delay", "15", text});
    spin(150ms);
}

// The screen centre of the named item, after scrolling the panel that holds it
// (the inspector) so that the whole item is in view, for the pointer to press.
QPoint revealed(PointerDesigner &d, const QString &objectName)
{
    QQuickItem *item = nullptr;
    waitUntil([&] { return (item = shownItem(d.view->contentItem(), objectName)) != nullptr; }, 3s);
    if (!item) {
        ADD_FAILURE() << "not shown: " << objectName.toStdString();
        return {};
    }
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal most = std::max(0.0, up->property("contentHeight").toReal() - up->height());
        up->setProperty("contentY", std::clamp(top - up->height() / 3, 0.0, most));
        break;
    }
    spin(100ms);
    return d.view->mapToGlobal(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The OBS tile's Test outcome once it is no longer running.
QString testOutcome(PointerDesigner &d)
{
    QQuickItem *button = shownItem(d.view->contentItem(), "testRun");
    clickWithPointer(revealed(d, "testRun"));
    waitUntil([&] { return button && button->property("enabled").toBool(); }, 5s);
    QQuickItem *outcome = shownItem(d.view->contentItem(), "testOutcome");
    return outcome ? outcome->property("text").toString() : QString();
}

} // namespace

TEST(FindingThingsPointer, PaletteAndKindListAreGroupedWithFullNames)
{
    if (!onXcb())
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    PointerDesigner d;
    clickWithPointer(d.centreOf(QAccessible::Button, "Controls"));
    for (const ActionGroupTitle &group : kActionGroups) {
        EXPECT_TRUE(waitUntil([&] { return hasNode(d.view.get(), QAccessible::List, group.title); }, 3s))
            << group.title;
        EXPECT_TRUE(hasNode(d.view.get(), QAccessible::Heading, group.title)) << group.title;
    }
    d.saveShot("catalog-groups");

    // (Its whole name in a tool tip is checked in tests/ui/catalog_view_test.cpp: the
    // X server's pointer resting on it brings no hover to this window under Xvfb.)
    clickWithPointer(d.centreOf(QAccessible::EditableText, "Search..."));
    xdotool({"type", "--delay", "15", "shell"});
    EXPECT_TRUE(waitUntil([&] { return hasNode(d.view.get(), QAccessible::Button, "Shell command"); }, 3s));

    // The inspector's kind list heads each group.
    clickWithPointer(d.slotCentre(0));
    clickWithPointer(d.centreOf(QAccessible::ComboBox, "Action"));
    // The list opens at the tile's kind (a shortcut): the groups around it are headed.
    for (const char *title : {"Live data", "Automation"})
        EXPECT_TRUE(waitUntil([&] { return shownItem(d.view->contentItem(), QString("kindGroup:") + title); }, 3s))
            << title;
    d.saveShot("inspector-kinds");
    xdotool({"key", "Escape"});
}

TEST(FindingThingsPointer, ObsConnectionAndTestAgainstAnObsWithAPassword)
{
    if (!onXcb())
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    ObsFake obs;
    obs.password = "hunter2";
    const QStringList scenes = {"Intro", "Live"}; // as OBS lists them: bottom first
    obs.onRequest = [&](QWebSocket &client, const Json &request) {
        const Json &d = request.at("d");
        Json status = {{"result", true}, {"code", 100}};
        Json data = Json::object();
        if (d.at("requestType") == "GetSceneList") {
            data["scenes"] = Json::array();
            for (const QString &scene : scenes)
                data["scenes"].push_back({{"sceneName", scene.toStdString()}});
        } else if (!scenes.contains(toQString(d.at("requestData").value("sceneName", "")))) {
            status = {{"result", false}, {"code", 600}, {"comment", "No source was found"}};
        }
        client.sendTextMessage(QString::fromStdString(Json{
            {"op", 7},
            {"d",
             {{"requestType", d.at("requestType")},
              {"requestId", d.at("requestId")},
              {"requestStatus", status},
              {"responseData", data}}}}.dump()));
    };
    const quint16 closed = closedPort();

    PointerDesigner d;
    const QString deckId = d.store->findActiveDeck()->id;
    Tile tile = *tileInSlot(*d.store->findDeck(deckId), 0);
    tile.actionType = ActionType::obs;
    tile.actionConfig = {{"obsCommand", "switchScene"}, {"obsScene", "Live"}, {"obsPort", std::to_string(closed)}};
    d.store->updateTile(deckId, tile);
    auto config = [&] { return tileInSlot(*d.store->findDeck(deckId), 0)->actionConfig; };

    clickWithPointer(d.slotCentre(0));
    ASSERT_TRUE(waitUntil([&] { return hasNode(d.view.get(), QAccessible::EditableText, "OBS port"); }, 3s));
    // The scene list was asked for when the field appeared; nothing listens there yet.
    EXPECT_TRUE(waitUntil(
        [&] {
            return findAccessibleStartingWith(d.view.get(), QAccessible::StaticText,
                                              "Could not connect to OBS at 127.0.0.1:")
                .has_value();
        },
        5s));

    EXPECT_TRUE(testOutcome(d).startsWith(QString("Could not connect to OBS at 127.0.0.1:%1.").arg(closed)));

    clickWithPointer(revealed(d, "configField:obsPort"));
    retype(QString::number(obs.port()));
    EXPECT_EQ(textOf(config(), "obsPort"), QString::number(obs.port()));
    EXPECT_TRUE(testOutcome(d).startsWith("OBS asks for a password"));

    clickWithPointer(revealed(d, "configField:obsPassword"));
    retype("hunter3");
    EXPECT_TRUE(testOutcome(d).startsWith("OBS refused the password"));
    clickWithPointer(revealed(d, "configField:obsPassword"));
    retype("hunter2");
    EXPECT_EQ(testOutcome(d), "OBS: executed SetCurrentProgramScene successfully");
    d.saveShot("inspector-obs");

    // The scenes OBS reports are offered; picking one stores it.
    clickWithPointer(revealed(d, "refreshSuggestions:obsScene"));
    ASSERT_TRUE(waitUntil([&] { return hasNode(d.view.get(), QAccessible::StaticText, "2 scenes from OBS"); }, 5s));
    const QPoint box = revealed(d, "configSuggest:obsScene");
    QQuickItem *boxItem = shownItem(d.view->contentItem(), "configSuggest:obsScene");
    ASSERT_TRUE(boxItem);
    clickWithPointer(box + QPoint(int(boxItem->width() / 2) - 10, 0)); // its arrow
    QQuickItem *intro = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (intro = itemWithText(d.view->contentItem(), "Intro")) != nullptr; }, 3s));
    d.saveShot("inspector-obs-scenes");
    ASSERT_TRUE(intro);
    clickWithPointer(
        d.view->mapToGlobal(intro->mapToScene(QPointF(intro->width() / 2, intro->height() / 2)).toPoint()));
    EXPECT_TRUE(waitUntil([&] { return textOf(config(), "obsScene") == "Intro"; }, 3s));

    // A typed scene OBS does not have is named as such.
    clickWithPointer(revealed(d, "configField:obsScene"));
    retype("Nope");
    EXPECT_EQ(testOutcome(d), "OBS error: no scene named \u201CNope\u201D");

    // The password went to the store, never into the window.
    EXPECT_EQ(textOf(config(), "obsPassword"), "hunter2");
    for (const AccessibleNode &node : accessibleTree(d.view.get()))
        EXPECT_FALSE(node.name.contains("hunter")) << node.name.toStdString();
}

TEST(FindingThingsPointer, AutoSwitchPicksAnInstalledApplicationAndThePageShowsIt)
{
    if (!onXcb())
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    TempApplications apps;
    apps.addUserApp("Notes");
    const QString editor = TempApplications::add(apps.systemFolder(), "org.example.Editor.desktop", "Text Editor");
    {
        QFile file(editor);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("StartupWMClass=example-editor\n");
    }
    PointerDesigner d;
    const QString deckName = d.store->decks.at(1).name;
    const QString deckId = d.store->decks.at(1).id;

    clickWithPointer(d.centreOf(QAccessible::Button, deckName), 3);
    clickWithPointer(d.centreOf(QAccessible::MenuItem, "Auto-switch App..."));
    ASSERT_TRUE(waitUntil([&] { return hasNode(d.view.get(), QAccessible::ListItem, "Notes"); }, 5s));
    EXPECT_TRUE(hasNode(d.view.get(), QAccessible::ListItem, "Text Editor, switches on example-editor"));
    d.saveShot("auto-switch-picker");

    // Typing narrows the list; a click on an entry fills the field; Save keeps it.
    xdotool({"type", "--delay", "15", "edit"});
    EXPECT_TRUE(waitUntil([&] { return !hasNode(d.view.get(), QAccessible::ListItem, "Notes"); }, 3s));
    clickWithPointer(d.centreOf(QAccessible::ListItem, "Text Editor, switches on example-editor"));
    clickWithPointer(d.centreOf(QAccessible::Button, "Save"));
    EXPECT_TRUE(waitUntil([&] { return d.store->findDeck(deckId)->targetApp == "example-editor"; }, 3s));

    // The page list marks the page that follows an application.
    EXPECT_TRUE(waitUntil(
        [&] {
            QQuickItem *mark = shownItem(d.view->contentItem(), "autoSwitchMark");
            return mark && mark->isVisible();
        },
        3s));
    d.saveShot("page-list-auto-switch");
}

TEST(FindingThingsPointer, ActivityShowsTheRunsOfALinkedPhone)
{
    if (!onXcb())
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    PointerDesigner d(/*withServices=*/true);
    ASSERT_TRUE(d.store->server);
    WsPeer phone;
    ASSERT_TRUE(phone.open(QString("ws://127.0.0.1:%1").arg(d.store->serverPort)));
    ASSERT_TRUE(phone.next("hello"));
    phone.send(Msg::pair(d.store->generatePairingCode().code, {{"name", "Ann's phone"}, {"platform", "phone"}}));
    const auto paired = phone.next("pairResult");
    ASSERT_TRUE(paired && (*paired)["ok"] == true);

    const Tile tile = *tileInSlot(*d.store->findActiveDeck(), 1);
    phone.send(Msg::run("r1", tile.toJson()));
    ASSERT_TRUE(phone.next("result"));
    Json unknown = tile.toJson();
    unknown["id"] = "tile_gone";
    unknown["label"] = "Gone";
    phone.send(Msg::run("r2", unknown));
    ASSERT_TRUE(phone.next("result"));

    clickWithPointer(d.centreOf(QAccessible::Button, "Activity"));
    ASSERT_TRUE(waitUntil([&] { return hasNode(d.view.get(), QAccessible::List, "Recent runs"); }, 3s));
    QStringList rows;
    for (const AccessibleNode &node : accessibleTree(d.view.get()))
        if (node.role == QAccessible::ListItem && !node.invisible)
            rows << node.name;
    ASSERT_EQ(rows.size(), 2);
    // The newest first: when, which tile, from which phone, how it ended.
    EXPECT_TRUE(rows[0].contains(", Gone from Ann's phone, failed: Unknown tile")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].contains(", " + tile.label + " from Ann's phone, ")) << rows[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d, ").match(rows[0]).hasMatch()) << rows[0].toStdString();
    d.saveShot("activity");

    // The keyboard walks the list, and Escape leaves it.
    QQuickItem *list = shownItem(d.view->contentItem(), "activityList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(waitUntil([&] { return list->hasActiveFocus(); }, 2s));
    xdotool({"key", "Down"});
    EXPECT_TRUE(waitUntil([&] { return list->property("currentIndex").toInt() == 1; }, 2s));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitUntil([&] { return !hasNode(d.view.get(), QAccessible::List, "Recent runs"); }, 3s));
}
