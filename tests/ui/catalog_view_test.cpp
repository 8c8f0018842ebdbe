// The catalogue palette loaded as the designer shows it, with its real model over
// the test's own applications: tabs, search, menu, pick and drag to a drop area.
#include "catalog/action_def_json.h"
#include "catalog/action_groups.h"
#include "catalog/catalog_filter.h"
#include "support/temp_applications.h"
#include "support/test_support.h"
#include "ui/app/qml_setup.h"
#include "view_helpers.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The palette at the top left and a drop area with the mock-up slots' keys below
// it, which keeps what is dropped on it.
const QByteArray kPaletteScene = R"(
import QtQuick
import Orvane
Item {
    property string dropped: ""
    property var droppedKeys: []
    ActionCatalogView { objectName: "palette"; width: 400; height: 300 }
    DropArea {
        objectName: "slot"
        x: 420; y: 320; width: 150; height: 150
        keys: ["orvane/action"]
        onDropped: drop => {
            parent.dropped = drop.source.actionJson
            parent.droppedKeys = drop.keys
            drop.accept()
        }
    }
}
)";

class PaletteScene {
public:
    PaletteScene()
    {
        ui::prepareQmlEnvironment();
        QFile file(m_dir.filePath("Scene.qml"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kPaletteScene);
        // Closing writes the buffered text out, so the view below reads the complete file.
        file.close();
        // Has to come before setSource(), which loads the scene with this engine.
        ui::prepareEngine(*view.engine());
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        // A local file is loaded at once, so the list of errors is complete here. A constructor
        // cannot use ASSERT; each error is recorded as a failure and the tests go on.
        for (const auto &e : view.errors())
            ADD_FAILURE() << e.toString().toStdString();
        // Large enough for the drop area, whose far corner is at 570, 470. Outside the window it
        // could not be reached with the mouse.
        view.resize(600, 500);
        view.show();
        // Clicks and keys sent before the window is exposed could be lost.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        palette = findItem(view, "palette");
        grid = findItem(view, "catalogGrid");
    }

    QQuickItem *item(const QString &name) { return qobject_cast<QQuickItem *>(findNamed(view.contentItem(), name)); }
    bool shows(const QString &name)
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    QString countText() { return item("entryCount")->property("text").toString(); }
    // The entries listed: the applications' grid, or the controls' grids of every group.
    int listed()
    {
        if (grid->isVisible())
            return grid->property("count").toInt();
        int count = 0;
        for (QQuickItem *group : controlGroups())
            count += group->property("count").toInt();
        return count;
    }
    QList<QQuickItem *> controlGroups()
    {
        QList<QQuickItem *> out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName().startsWith("controlGroup:") && item->isVisible())
                out << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(view.contentItem());
        return out;
    }
    QQuickItem *entry(int index)
    {
        QQuickItem *found = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(int, index));
        return found;
    }
    QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(const QString &name) { clickItem(view, item(name)); }
    void type(const QString &text)
    {
        click("searchField");
        for (const QChar ch : text)
            QTest::keyClick(&view, ch.toLatin1());
    }

    // Declared before the view so that it is destroyed after it: the folder with the scene file
    // outlives the engine that loaded it.
    QTemporaryDir m_dir;
    QQuickView view;
    QQuickItem *palette = nullptr;
    QQuickItem *grid = nullptr;
};

// Every (role, name) in the window's accessibility tree.
void collectAccessible(QAccessibleInterface *node, QList<std::pair<QAccessible::Role, QString>> &out, int depth = 0)
{
    // Parents come before their children in the list. The depth limit ends the walk even if the
    // tree should lead back into itself.
    if (!node || depth > 64)
        return;
    out.append({node->role(), node->text(QAccessible::Name)});
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessible(node->child(i), out, depth + 1);
}

} // namespace

TEST(ActionCatalogView, TabsSearchAndMenu)
{
    TempApplications apps;
    // Added before the scene exists, so the first scan already finds all three.
    for (const char *name : {"Safari", "KeySafe", "Notes"})
        apps.addUserApp(name);
    PaletteScene scene;
    ASSERT_TRUE(scene.palette && scene.grid);
    // The scan runs in the background; without this wait the first step could see an empty
    // palette.
    ASSERT_TRUE(waitUntil([&] { return scene.countText() == "3"; }));

    // The clear icon and the count take turns in the search box: with text the icon is shown,
    // without it the count. When clearShown is set, the count text is not compared and may stay
    // empty in the table.
    struct Step {
        const char *name;
        std::function<void()> act;
        bool menu;
        bool searchBox;
        QString field;
        bool clearShown; // else the count
        QString count;
        int listed;
    };
    // Each step continues from the one before. Compact mode hides the search box but not the
    // search: after "vol" the list still has 2 entries, and the text is there again when the
    // palette is wide.
    const Step steps[] = {
        {"apps", [] {}, true, true, "", false, "3", 3},
        {"a query with spaces", [&] { scene.type(" SAF "); }, true, true, " SAF ", true, "", 2},
        {"controls clear the search", [&] { scene.click("controlsTab"); }, false, true, "", false, "35", 35},
        {"controls searched", [&] { scene.type("vol"); }, false, true, "vol", true, "", 2},
        {"compact: no menu, no search box, the query stays", [&] { scene.palette->setProperty("compact", true); },
         false, false, "vol", true, "", 2},
        {"wide again", [&] { scene.palette->setProperty("compact", false); }, false, true, "vol", true, "", 2},
        {"the clear icon", [&] { scene.click("clearSearch"); }, false, true, "", false, "35", 35},
        {"apps again", [&] { scene.click("appsTab"); }, true, true, "", false, "3", 3},
        {"compact apps: no menu", [&] { scene.palette->setProperty("compact", true); }, false, false, "", false, "3",
         3},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(scene.shows("sortFilterButton"), step.menu) << step.name;
        EXPECT_EQ(scene.shows("searchBox"), step.searchBox) << step.name;
        EXPECT_EQ(scene.item("searchField")->property("text").toString(), step.field) << step.name;
        // Both the icon and the count sit in the search box, so in compact mode neither may be
        // visible, whatever the field holds.
        EXPECT_EQ(scene.shows("clearSearch"), step.searchBox && step.clearShown) << step.name;
        EXPECT_EQ(scene.shows("entryCount"), step.searchBox && !step.clearShown) << step.name;
        // The text is compared even while it is hidden: the last step expects "3" in compact mode.
        if (!step.clearShown) {
            EXPECT_EQ(scene.countText(), step.count) << step.name;
        }
        // The grid gets time to take over the new rows, while the checks above must hold at once.
        EXPECT_TRUE(waitUntil([&] { return scene.listed() == step.listed; })) << step.name;
    }
}

TEST(ActionCatalogView, SortAndFilterMenuTicksTheChoice)
{
    TempApplications apps;
    apps.addUserApp("Editor");
    PaletteScene scene;
    ASSERT_TRUE(waitUntil([&] { return scene.countText() == "1"; }));

    // Menu items stay the menu's children while it is closed (out of the scene).
    auto menuItem = [&](const QString &text) -> QQuickItem * {
        // findChildren() follows QObject ownership instead of the visual tree, which is why it
        // reaches a closed menu. The class is tested by name, since QQuickMenuItem has no public
        // header.
        for (QQuickItem *item : scene.palette->findChildren<QQuickItem *>())
            if (item->inherits("QQuickMenuItem") && item->property("text").toString() == text)
                return item;
        return nullptr;
    };
    // Uses the item unchecked; the loop over all texts below makes sure first that every one
    // exists.
    auto ticked = [&](const QString &text) { return menuItem(text)->property("checked").toBool(); };

    struct Step {
        const char *choose;
        int listed;
        QStringList ticked;
    };
    // Filter and sort are two separate groups with one tick each, so every row names two choices:
    // picking "Newest First" leaves "System Apps" ticked. Editor counts as installed, so it is
    // listed under "Installed Apps" and "All Apps" but not under "System Apps".
    const Step steps[] = {
        {"System Apps", 0, {"System Apps", "Alphabetical"}},
        {"System Apps", 0, {"System Apps", "Alphabetical"}}, // chosen again: stays ticked
        {"Newest First", 0, {"System Apps", "Newest First"}},
        {"Installed Apps", 1, {"Installed Apps", "Newest First"}},
        {"All Apps", 1, {"All Apps", "Newest First"}},
    };
    const QStringList choices = {"All Apps",     "Installed Apps", "System Apps",
                                 "Alphabetical", "Newest First",   "Oldest First"};
    for (const char *choice : {"All Apps", "Installed Apps", "System Apps", "Alphabetical", "Newest First",
                               "Oldest First", "FILTER APPS", "SORT BY"})
        ASSERT_TRUE(menuItem(choice)) << choice;
    QObject *sortMenu = findNamed(scene.palette, "sortFilterMenu");
    ASSERT_TRUE(sortMenu);
    for (const Step &step : steps) {
        scene.click("sortFilterButton");
        QQuickItem *menu = nullptr;
        // The menu is ready for a click only when it is fully open and the item has been laid out;
        // with a height of zero the click would have no area to hit.
        ASSERT_TRUE(waitUntil([&] {
            menu = menuItem(step.choose);
            return sortMenu->property("opened").toBool() && menu->isVisible() && menu->height() > 0;
        })) << step.choose;
        for (const char *heading : {"FILTER APPS", "SORT BY"}) {
            ASSERT_TRUE(menuItem(heading)) << heading;
            // The headings are menu items too, so they have to be disabled or they could be chosen
            // like the others.
            EXPECT_FALSE(menuItem(heading)->isEnabled()) << heading;
        }
        clickItem(scene.view, menu);
        // The menu must be gone before the next step clicks the button again.
        EXPECT_TRUE(waitUntil([&] { return !sortMenu->property("visible").toBool(); })) << step.choose;
        EXPECT_EQ(scene.listed(), step.listed) << step.choose;
        // Goes through all six choices, so a tick left on an old choice fails just like a missing
        // one.
        for (const QString &choice : choices)
            EXPECT_EQ(ticked(choice), step.ticked.contains(choice)) << step.choose << " / " << choice.toStdString();
    }
}

TEST(ActionCatalogView, EntryDragsItsJsonToADropArea)
{
    TempApplications apps;
    const QString path = apps.addUserApp("Editor");
    PaletteScene scene;
    // The count alone is not enough: the drag needs the item for the entry, which the grid may
    // create a little later.
    ASSERT_TRUE(waitUntil([&] { return scene.listed() == 1 && scene.entry(0); }));
    QQuickItem *entry = scene.entry(0);
    QQuickItem *proxy = scene.item("catalogDragProxy");
    QQuickItem *slot = scene.item("slot");
    ASSERT_TRUE(proxy && slot);
    // Drag is an attached property, which property() cannot reach. QQmlProperty finds it by name,
    // but needs the proxy's context to know the imports.
    const QQmlProperty dragActive(proxy, "Drag.active", qmlContext(proxy));
    const QQmlProperty dragKeys(proxy, "Drag.keys", qmlContext(proxy));
    ASSERT_TRUE(dragActive.isValid());
    EXPECT_FALSE(dragActive.read().toBool());
    EXPECT_FALSE(proxy->isVisible());

    // Both points are taken before the press, so the path does not depend on anything that moves
    // during the drag.
    const QPoint from = scene.centreOf(entry);
    const QPoint to = scene.centreOf(slot);
    QTest::mousePress(&scene.view, Qt::LeftButton, {}, from);
    // The pointer travels in small steps, as a hand would move it, so the proxy can be checked
    // along the whole way. Step 20 is halfway and step 40 lands exactly on the centre of the slot.
    const int steps = 40;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QTest::mouseMove(&scene.view, at);
        if (i < 4)
            continue; // past the drag distance from here on
        // Ends the test at once, since without a drag the remaining moves would only repeat the
        // failure.
        ASSERT_TRUE(dragActive.read().toBool()) << i;
        EXPECT_TRUE(proxy->isVisible()) << i;
        EXPECT_DOUBLE_EQ(entry->opacity(), 0.5) << i;
        // The carried square stays under the pointer, above the whole window.
        const QRectF carried(proxy->mapToScene(QPointF(0, 0)), QSizeF(proxy->width(), proxy->height()));
        EXPECT_TRUE(carried.contains(at)) << i;
    }
    // From here to the release the button is still down, so these lines look at the proxy while it
    // is being carried.
    EXPECT_EQ(proxy->width(), 64);
    EXPECT_EQ(proxy->height(), 64);
    EXPECT_EQ(dragKeys.read().toStringList(), QStringList{"orvane/action"});
    // The area takes only drags with one of its keys, so this shows that the proxy's keys match
    // before anything is dropped.
    EXPECT_TRUE(slot->property("containsDrag").toBool());
    // The release makes the drop: the scene's onDropped handler copies actionJson and the keys
    // from the drag into the root item, where they are read below.
    QTest::mouseRelease(&scene.view, Qt::LeftButton, {}, to);

    QObject *root = scene.view.rootObject();
    // Parsing the text shows that the drop carries a usable action, including the path of the
    // application, and not merely some text.
    const std::optional<ActionDef> dropped = actionDefFromJsonText(root->property("dropped").toString());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->type, ActionType::openApp);
    EXPECT_EQ(dropped->label, "Editor");
    EXPECT_EQ(textOf(dropped->config, "appPath"), path);
    EXPECT_EQ(root->property("droppedKeys").toStringList(), QStringList{"orvane/action"});
    // After the drop everything is back as it was before the press: no active drag, a hidden proxy
    // and a fully opaque entry.
    EXPECT_FALSE(dragActive.read().toBool());
    EXPECT_FALSE(proxy->isVisible());
    EXPECT_DOUBLE_EQ(entry->opacity(), 1.0);
    // A drag is no click: nothing got picked.
    EXPECT_EQ(scene.palette->property("selectedActionJson").toString(), "");
}

TEST(ActionCatalogView, PickingWithoutADrag)
{
    TempApplications apps;
    PaletteScene scene;
    scene.click("controlsTab");
    // The first group's grid takes the keys; its first entries are the first controls.
    ASSERT_TRUE(waitUntil([&] { return (scene.grid = scene.item("controlGroup:Apps and links")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return scene.entry(2) != nullptr; }));
    const QList<ActionDef> controls = catalogControls();
    auto picked = [&] { return scene.palette->property("selectedActionJson").toString(); };

    // From the search field, Tab reaches the grid; its current entry has the focus.
    scene.click("searchField");
    QTest::keyClick(&scene.view, Qt::Key_Tab);
    ASSERT_TRUE(scene.grid->hasActiveFocus());
    EXPECT_TRUE(scene.entry(0)->hasActiveFocus());

    struct Step {
        const char *name;
        std::function<void()> act;
        QString json;
    };
    const Step steps[] = {
        {"Space picks", [&] { QTest::keyClick(&scene.view, Qt::Key_Space); }, actionDefToJsonText(controls[0])},
        {"Space again lets go", [&] { QTest::keyClick(&scene.view, Qt::Key_Space); }, ""},
        {"Enter on the next entry",
         [&] {
             QTest::keyClick(&scene.view, Qt::Key_Right);
             QTest::keyClick(&scene.view, Qt::Key_Return);
         },
         actionDefToJsonText(controls[1])},
        {"Escape lets go", [&] { QTest::keyClick(&scene.view, Qt::Key_Escape); }, ""},
        {"a click picks", [&] { clickItem(scene.view, scene.entry(2)); }, actionDefToJsonText(controls[2])},
        {"a click on another moves the pick", [&] { clickItem(scene.view, scene.entry(0)); },
         actionDefToJsonText(controls[0])},
        {"a second click lets go", [&] { clickItem(scene.view, scene.entry(0)); }, ""},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(picked(), step.json) << step.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(scene.entry(i)->property("selected").toBool(),
                      picked() != "" && picked() == actionDefToJsonText(controls[i]))
                << step.name << " / entry " << i;
    }
}

TEST(ActionCatalogView, AccessibleNames)
{
    TempApplications apps;
    apps.addUserApp("Editor");
    PaletteScene scene;
    ASSERT_TRUE(waitUntil([&] { return scene.listed() == 1 && scene.entry(0); }));

    QList<std::pair<QAccessible::Role, QString>> nodes;
    collectAccessible(QAccessible::queryAccessibleInterface(&scene.view), nodes);
    const std::pair<QAccessible::Role, QString> expected[] = {
        {QAccessible::Button, "Apps"},          {QAccessible::Button, "Controls"},
        {QAccessible::Button, "Sort & Filter"}, {QAccessible::EditableText, "Search..."},
        {QAccessible::StaticText, "1"},         {QAccessible::Button, "Editor"},
    };
    for (const auto &node : expected)
        EXPECT_TRUE(nodes.contains(node)) << node.second.toStdString();

    // The controls: one named list per group under its heading, each entry named in full.
    scene.click("controlsTab");
    ASSERT_TRUE(waitUntil([&] { return scene.listed() == 35; }));
    spin(std::chrono::milliseconds(50));
    nodes.clear();
    collectAccessible(QAccessible::queryAccessibleInterface(&scene.view), nodes);
    for (const ActionGroupTitle &group : kActionGroups) {
        EXPECT_TRUE(nodes.contains({QAccessible::List, group.title})) << group.title;
        EXPECT_TRUE(nodes.contains({QAccessible::Heading, group.title})) << group.title;
    }
    for (const char *label : {"Shell command", "System Action", "Discord Control", "Smart Home"})
        EXPECT_TRUE(nodes.contains({QAccessible::Button, label})) << label;

    // The label is cut under its icon; resting the pointer on it shows it whole.
    scene.type("shell");
    QQuickItem *shell = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (shell = scene.item("controlGroup:Automation")) && scene.listed() == 1; }));
    QQuickItem *entry = nullptr;
    QMetaObject::invokeMethod(shell, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, 0));
    ASSERT_TRUE(entry);
    QTest::mouseMove(&scene.view, scene.centreOf(entry) + QPoint(-5, -5));
    QTest::mouseMove(&scene.view, scene.centreOf(entry));
    QObject *tip = findNamed(entry, "catalogToolTip"); // a popup, not an item
    ASSERT_TRUE(tip);
    EXPECT_TRUE(waitUntil([&] { return tip->property("visible").toBool(); }, std::chrono::seconds(3)));
    EXPECT_EQ(tip->property("text").toString(), "Shell command\nRun a terminal command");
    QDir shots(QCoreApplication::applicationDirPath() + "/../screenshots");
    shots.mkpath(".");
    spin(std::chrono::milliseconds(300)); // the tip fades in
    EXPECT_TRUE(scene.view.grabWindow().save(shots.absoluteFilePath("catalog-tooltip.png")));
}
