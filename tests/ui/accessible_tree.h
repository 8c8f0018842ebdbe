#pragma once
// A window's accessibility tree as a screen reader sees it (Qt's in-process
// interface, the same tree AT-SPI publishes), for finding and driving controls
// by their role and name.
#include <QAccessible>
#include <QList>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <optional>

namespace orvane::test {

struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    QRect rect; // on the screen
    bool invisible = false;
};

inline QList<AccessibleNode> accessibleTree(QWindow *window)
{
    QAccessible::setActive(true);
    QList<AccessibleNode> nodes;
    std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *node, int depth) {
        if (!node || !node->isValid() || depth > 80)
            return;
        nodes.append({node->role(), node->text(QAccessible::Name), node->rect(), bool(node->state().invisible)});
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(window), 0);
    return nodes;
}

// The first shown node with the role and name.
inline std::optional<AccessibleNode> findAccessible(QWindow *window, QAccessible::Role role, const QString &name)
{
    for (const AccessibleNode &node : accessibleTree(window))
        if (node.role == role && node.name == name && !node.invisible)
            return node;
    return std::nullopt;
}

// The first shown node with the role whose name begins with `prefix`.
inline std::optional<AccessibleNode> findAccessibleStartingWith(QWindow *window, QAccessible::Role role,
                                                                const QString &prefix)
{
    for (const AccessibleNode &node : accessibleTree(window))
        if (node.role == role && node.name.startsWith(prefix) && !node.invisible)
            return node;
    return std::nullopt;
}

// A mock-up slot's name begins with this ("Slot 1, "); slots count from 1 for people.
inline QString slotNamePrefix(int slot) { return QStringLiteral("Slot %1, ").arg(slot + 1); }

inline QStringList accessibleNames(QWindow *window, QAccessible::Role role)
{
    QStringList names;
    for (const AccessibleNode &node : accessibleTree(window))
        if (node.role == role && !node.invisible)
            names << node.name;
    return names;
}

// Clicks the middle of a node with a synthesised mouse event.
inline void clickAccessible(QWindow *window, const AccessibleNode &node, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(window, button, {}, window->mapFromGlobal(node.rect.center()));
}

} // namespace orvane::test
