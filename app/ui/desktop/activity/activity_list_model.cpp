#include "ui/desktop/activity/activity_list_model.h"

#include "models/tile_run_state.h"

namespace orvane::ui {

ActivityListModel::ActivityListModel(QObject *parent)
    : KeyedListModel({{EntryIdRole, "entryId"},
                      {WhenRole, "when"},
                      {TileLabelRole, "tileLabel"},
                      {DeviceRole, "device"},
                      {OutcomeRole, "outcome"},
                      {MessageRole, "message"},
                      {SpokenRole, "spoken"}},
                     EntryIdRole, parent)
{}

void ActivityListModel::setBridge(StoreBridge *bridge)
{
    if (!m_follower.follow(bridge, this, &ActivityListModel::refresh))
        return;
    Q_EMIT bridgeChanged();
    refresh();
}

QString ActivityListModel::whenText(qint64 completedAt, const QDateTime &now)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(completedAt).toLocalTime();
    if (at.date() == now.toLocalTime().date())
        return at.toString(QStringLiteral("HH:mm:ss"));
    return at.toString(QStringLiteral("d MMM HH:mm"));
}

KeyedListModel::Row ActivityListModel::rowFor(const ActionResult &entry, const QDateTime &now)
{
    const QString when = whenText(entry.completedAt ? entry.completedAt : entry.startedAt, now);
    const QString label = entry.tileLabel.isEmpty() ? QStringLiteral("(no label)") : entry.tileLabel;
    const QString device = entry.deviceName.isEmpty() ? QStringLiteral("Phone") : entry.deviceName;
    const TileRunState outcome = finishedRunState(entry.status);
    const QString ended = outcome == TileRunState::Succeeded ? QStringLiteral("succeeded") : QStringLiteral("failed");
    QString spoken = QStringLiteral("%1, %2 from %3, %4").arg(when, label, device, ended);
    if (!entry.message.isEmpty())
        spoken += QStringLiteral(": ") + entry.message;
    return {{EntryIdRole, entry.id},     {WhenRole, when},
            {TileLabelRole, label},      {DeviceRole, device},
            {OutcomeRole, int(outcome)}, {MessageRole, entry.message},
            {SpokenRole, spoken}};
}

void ActivityListModel::refresh()
{
    QList<Row> rows;
    if (AppStore *store = m_follower.store()) {
        const QDateTime now = QDateTime::currentDateTime();
        // Entries are kept newest first; ids are unique unless a stored file was edited.
        QStringList seen;
        for (const ActionResult &entry : store->activity) {
            if (rows.size() >= kActivityLimit || seen.contains(entry.id))
                continue;
            seen << entry.id;
            rows.append(rowFor(entry, now));
        }
    }
    sync(rows);
}

} // namespace orvane::ui
