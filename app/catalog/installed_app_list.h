#pragma once
// Collects installed applications by name (first one found wins) and turns
// them into sorted catalogue entries. Shared by the bundle and .desktop scans.
#include "catalog/catalog.h"

#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

class InstalledAppList {
public:
    bool contains(const QString &name) const { return _byName.contains(name); }

    // Ignored when the name is empty or already present.
    void add(const QString &name, const QString &path, bool isSystem, qint64 modified);

    // Sorted by lower-cased name (code-unit order); names equal in that form
    // stay next to each other, ordered by their own code units.
    QList<ActionDef> toActionDefs() const;

private:
    struct App {
        QString name;
        QString path;
        bool isSystem = false;
        qint64 modified = 0;
    };
    QList<App> _apps;
    QHash<QString, qsizetype> _byName;
};

// Last modification time in ms since the epoch; 0 when it cannot be read.
qint64 modifiedMillis(const QString &path);

} // namespace orvane
