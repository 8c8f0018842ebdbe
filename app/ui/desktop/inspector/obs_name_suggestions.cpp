#include "ui/desktop/inspector/obs_name_suggestions.h"

#include "services/actions/integrations/obs_names.h"
#include "ui/desktop/inspector/tile_inspector.h"

namespace orvane::ui {

using integrations::ObsNameList;

namespace {

QString countNote(ObsNameList list, qsizetype count)
{
    const bool scenes = list == ObsNameList::scenes;
    if (count == 0)
        return scenes ? QStringLiteral("OBS reports no scenes") : QStringLiteral("OBS reports no sources");
    const QString what = scenes ? (count == 1 ? QStringLiteral("scene") : QStringLiteral("scenes"))
                                : (count == 1 ? QStringLiteral("source") : QStringLiteral("sources"));
    return QStringLiteral("%1 %2 from OBS").arg(count).arg(what);
}

QCoro::Task<> askObs(Json config, ObsNameList list, std::function<void(const integrations::ObsNames &)> report)
{
    const integrations::ObsNames answer = co_await integrations::obsNames(std::move(config), list);
    report(answer);
}

} // namespace

ObsNameSuggestions::ObsNameSuggestions(QObject *parent) : QObject(parent) {}

void ObsNameSuggestions::setInspector(TileInspector *inspector)
{
    if (m_inspector == inspector)
        return;
    m_inspector = inspector;
    Q_EMIT inspectorChanged();
}

void ObsNameSuggestions::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT inspectorChanged();
}

void ObsNameSuggestions::setList(const QString &list)
{
    if (m_list == list)
        return;
    m_list = list;
    Q_EMIT inspectorChanged();
}

void ObsNameSuggestions::refresh()
{
    if (!m_inspector)
        return;
    const ObsNameList list = m_list == QLatin1String("obsInputs") ? ObsNameList::inputs : ObsNameList::scenes;
    const int ask = ++m_ask;
    settle(TileRunState::Running, m_names, QStringLiteral("Asking OBS\u2026"));
    QPointer<ObsNameSuggestions> self(this);
    askObs(m_inspector->configAt(m_step), list, [self, ask, list](const integrations::ObsNames &answer) {
        if (!self || self->m_ask != ask)
            return;
        if (answer.outcome.status != kSuccess)
            self->settle(TileRunState::Failed, {}, answer.outcome.message);
        else
            self->settle(TileRunState::Succeeded, answer.names, countNote(list, answer.names.size()));
    });
}

void ObsNameSuggestions::settle(TileRunState status, QStringList names, QString note)
{
    m_status = status;
    m_names = std::move(names);
    m_note = std::move(note);
    Q_EMIT namesChanged();
}

} // namespace orvane::ui
