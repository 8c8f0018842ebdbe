#include "ui/desktop/screen_share/screen_share_tile.h"

#include "logging.h"
#include "services/actions/command_set.h"
#include "store/app_store.h"
#include "ui/desktop/screen_share/share_failure_text.h"
#include "ui/bridge/store_bridge.h"

#include <QDebug>

namespace orvane::ui {

namespace {

const QString kId = QStringLiteral("id");

int indexOfDisplay(const QVariantList &displays, std::optional<int> id)
{
    if (!id)
        return -1;
    for (qsizetype i = 0; i < displays.size(); ++i) {
        const QVariant entryId = displays[i].toMap().value(kId);
        if (entryId.isValid() && entryId.toInt() == *id)
            return int(i);
    }
    return -1;
}

// The display change is not waited for; its restart of a running share can only
// fail into the log.
QCoro::Task<> selectDisplay(QPointer<AppStore> store, int id)
{
    try {
        co_await store->setSelectedDisplay(id);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Display change failed: ") + QString::fromUtf8(e.what());
    }
}

} // namespace

QString displayLabel(const QVariantMap &display)
{
    return QStringLiteral("%1 (%2x%3)")
        .arg(display.value(QStringLiteral("name")).toString(), display.value(QStringLiteral("width")).toString(),
             display.value(QStringLiteral("height")).toString());
}

ScreenShareTile::ScreenShareTile(QObject *parent) : QObject(parent) {}

void ScreenShareTile::setBridge(StoreBridge *bridge)
{
    if (!m_follower.follow(bridge, this, &ScreenShareTile::refresh))
        return;
    Q_EMIT bridgeChanged();
    refresh();
}

void ScreenShareTile::refresh()
{
    const AppStore *s = appStore();
    const State state{s && s->isSharingScreen, s && s->connectionStatus == ConnectionStatus::connected,
                      s ? desktopWords(s->desktopOs, s->macName).noun : QStringLiteral("computer")};
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged();
    }
    const QVariantList displays = s ? s->displays : QVariantList();
    const int selected = s ? indexOfDisplay(displays, s->selectedDisplayId) : -1;
    if (displays != m_displays || selected != m_selectedIndex) {
        m_displays = displays;
        m_selectedIndex = selected;
        Q_EMIT displaysChanged();
    }
}

QString ScreenShareTile::title() const
{
    return m_state.sharing ? QStringLiteral("Sharing Screen") : QStringLiteral("Screen Share");
}

QString ScreenShareTile::subtitle() const
{
    if (m_state.sharing)
        return QStringLiteral("Phone can see & control this ") + m_state.desktopNoun;
    return m_state.connected
        ? QStringLiteral("Stream this ") + m_state.desktopNoun + QStringLiteral("'s screen to Phone")
        : QStringLiteral("Connect a phone first");
}

QString ScreenShareTile::buttonLabel() const
{
    return m_state.sharing ? QStringLiteral("Stop Sharing") : QStringLiteral("Start Sharing");
}

QString ScreenShareTile::buttonGlyph() const
{
    return m_state.sharing ? QStringLiteral("stop_rounded") : QStringLiteral("cast_rounded");
}

ScreenShareTile::ButtonLook ScreenShareTile::buttonLook() const
{
    if (m_state.sharing)
        return ButtonLook::Stop;
    return m_state.connected ? ButtonLook::Start : ButtonLook::Idle;
}

QVariantList ScreenShareTile::displayEntries() const
{
    QVariantList entries;
    for (const QVariant &display : m_displays) {
        const QVariantMap map = display.toMap();
        entries << QVariantMap{{QStringLiteral("label"), displayLabel(map)}, {QStringLiteral("value"), map.value(kId)}};
    }
    return entries;
}

QString ScreenShareTile::dialogTitle() const { return shareFailureTitle(); }

QString ScreenShareTile::askNote() const { return shareAskNote(chosenCommandSetName(), currentDisplayServer()); }

void ScreenShareTile::toggle()
{
    AppStore *s = appStore();
    if (!s || !m_state.connected)
        return;
    toggleAndReport(this, s);
}

QCoro::Task<> ScreenShareTile::toggleAndReport(QPointer<ScreenShareTile> tile, QPointer<AppStore> store)
{
    try {
        co_await store->toggleScreenShare();
    } catch (const std::exception &e) {
        // The card may be gone by now (the side bar closed): then nobody is told.
        if (tile)
            Q_EMIT tile->failed(shareFailureText(QString::fromUtf8(e.what()), chosenCommandSetName()));
    }
}

void ScreenShareTile::chooseDisplay(int index)
{
    AppStore *s = appStore();
    if (!s || index < 0 || index >= m_displays.size())
        return;
    const QVariant id = m_displays[index].toMap().value(kId);
    bool isNumber = false;
    const int displayId = id.toInt(&isNumber);
    if (!id.isValid() || id.isNull() || !isNumber)
        return;
    selectDisplay(s, displayId);
}

} // namespace orvane::ui
