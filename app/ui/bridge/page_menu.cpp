#include "ui/bridge/page_menu.h"

#include <QVariantMap>

namespace orvane::ui {

namespace {

QVariantMap entry(const QString &text, const QString &action, bool danger = false)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("action"), action}, {QStringLiteral("danger"), danger}};
}

} // namespace

QVariantList pageMenuEntries(qsizetype deckCount)
{
    QVariantList entries{entry(QStringLiteral("Rename Page"), QStringLiteral("rename")),
                         entry(QStringLiteral("Auto-switch App..."), QStringLiteral("autoSwitch"))};
    if (deckCount > 1)
        entries.append(entry(QStringLiteral("Delete Page"), QStringLiteral("delete"), true));
    return entries;
}

QString nextPageName(qsizetype deckCount) { return QStringLiteral("Page %1").arg(deckCount + 1); }

QString pageSubtitle(qsizetype index, qsizetype tileCount)
{
    return QStringLiteral("Page %1 \u00b7 %2/8").arg(index + 1).arg(tileCount);
}

} // namespace orvane::ui
