#pragma once
// Finding and driving items of a loaded view.
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace orvane::test {

// The first object with this objectName under `root`, through items and objects.
inline QObject *findNamed(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems())
            if (QObject *found = findNamed(child, name))
                return found;
    }
    for (QObject *child : root->children())
        if (QObject *found = findNamed(child, name))
            return found;
    return nullptr;
}

// The first item under `root` (itself included) that the predicate accepts.
template<typename Predicate>
QQuickItem *findItemWhere(QQuickItem *root, Predicate accepts)
{
    if (!root)
        return nullptr;
    if (accepts(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItemWhere(child, accepts))
            return found;
    return nullptr;
}

inline QQuickItem *findItem(QQuickView &view, const QString &name)
{
    return qobject_cast<QQuickItem *>(findNamed(view.rootObject(), name));
}

inline void clickItem(QQuickView &view, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace orvane::test
