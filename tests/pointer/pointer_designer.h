#pragma once
// The desktop window on a real X11 display, driven by the X server's own pointer
// (xdotool), as a person's hand would drive it.
#include "../ui/accessible_tree.h"
#include "../ui/ui_fixture.h"
#include "../ui/view_helpers.h"
#include "store/deck_designer.h"
#include "ui/app/root_view.h"
#include "ui/bridge/store_bridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>

namespace orvane::test {

inline bool xdotool(const QStringList &arguments) { return QProcess::execute("xdotool", arguments) == 0; }

inline void clickWithPointer(QPoint at, int button = 1)
{
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    spin(std::chrono::milliseconds(80));
    xdotool({"click", QString::number(button)});
    spin(std::chrono::milliseconds(300));
}

// Presses at `from`, moves there in small steps (as a hand does), releases at `to`.
inline void dragWithPointer(QPoint from, QPoint to)
{
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
    spin(std::chrono::milliseconds(120));
    xdotool({"mousedown", "1"});
    spin(std::chrono::milliseconds(80));
    constexpr int steps = 16;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        spin(std::chrono::milliseconds(25));
    }
    spin(std::chrono::milliseconds(120));
    xdotool({"mouseup", "1"});
    spin(std::chrono::milliseconds(250));
}

// The screen centre of the shown control with the role and name, waited for a
// little; a failure names the control.
inline QPoint centreOfAccessible(QWindow *window, QAccessible::Role role, const QString &name)
{
    std::optional<AccessibleNode> node;
    waitUntil([&] { return (node = findAccessible(window, role, name)).has_value(); }, std::chrono::seconds(3));
    EXPECT_TRUE(node) << name.toStdString();
    return node ? node->rect.center() : QPoint();
}

// Scrolls the panel holding `item` so that it stands `above` below the panel's top,
// as the wheel would.
inline void scrollIntoSight(QQuickItem *item, qreal above = 200)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (p->inherits("QQuickFlickable")) {
            const qreal y = item->mapToItem(p->property("contentItem").value<QQuickItem *>(), QPointF()).y();
            p->setProperty("contentY", qMax<qreal>(0, y - above));
            break;
        }
    spin(std::chrono::milliseconds(200));
}

// The decks as the program last wrote them to its preferences file.
inline Json savedDecks(const QString &dir)
{
    QFile file(dir + "/preferences.json");
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const auto prefs = parseJson(file.readAll());
    if (!prefs || !prefs->contains("orvane.v1"))
        return nullptr;
    const auto document = parseJson(toQString((*prefs)["orvane.v1"].get<std::string>()));
    return document ? (*document)["decks"] : Json();
}

// build/screenshots, beside the test programs' folder.
inline QString screenshotPath(const QString &name)
{
    QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
    dir.mkpath(".");
    return dir.absoluteFilePath(name + ".png");
}

// The desktop shell over a real store, in a real X11 window.
struct PointerDesigner {
    // `withServices`: the link server listens on a loopback port, for a phone of the test's own.
    explicit PointerDesigner(bool withServices = false)
    {
        f.withServices = withServices;
        f.storeDocument(uiDocument(true, {pairedPhone()}));
        store = f.makeStore(true);
        view = showRootView(store.get(), true, {1100, 760});
        if (!view)
            return;
        EXPECT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "New Page").has_value(); }));
        spin(std::chrono::milliseconds(300));
    }

    QPoint centreOf(QAccessible::Role role, const QString &name) { return centreOfAccessible(view.get(), role, name); }

    QPoint slotCentre(int slot)
    {
        const auto node = findAccessibleStartingWith(view.get(), QAccessible::Button, slotNamePrefix(slot));
        EXPECT_TRUE(node) << slot;
        return node ? node->rect.center() : QPoint();
    }

    // Clicks the tile in `slot`, then scrolls its inspector to the item `objectName`.
    QQuickItem *inspectTile(int slot, const QString &objectName, qreal above = 200)
    {
        clickWithPointer(slotCentre(slot));
        EXPECT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Pane, "Inspector").has_value(); }));
        QQuickItem *item = findItem(*view, objectName);
        EXPECT_TRUE(item) << objectName.toStdString();
        scrollIntoSight(item, above);
        return item;
    }

    void saveShot(const QString &name)
    {
        spin(std::chrono::milliseconds(300)); // let the 150 ms animations end
        EXPECT_TRUE(view->grabWindow().save(screenshotPath(name)));
    }

    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
};

} // namespace orvane::test
