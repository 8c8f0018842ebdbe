#include "ui/desktop/common/connection_check_view.h"

#include "store/app_store.h"
#include "ui/bridge/store_bridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace orvane::ui {

ConnectionCheckView::ConnectionCheckView(QObject *parent) : QObject(parent), inputs(connectionCheckInputs()) {}

void ConnectionCheckView::setBridge(StoreBridge *bridge)
{
    if (bridge == m_bridge)
        return;
    m_bridge = bridge;
    Q_EMIT bridgeChanged();
}

void ConnectionCheckView::run()
{
    ConnectionCheckInputs in = inputs;
    // Inside the desktop the check asks the store, not /proc, where its server is.
    if (const AppStore *store = m_bridge ? m_bridge->appStore() : nullptr; store && store->isMac) {
        in.server = ConnectionCheckInputs::Server{store->server != nullptr, quint16(store->serverPort)};
        in.qrAddress = store->wifiIp.value_or(QString());
        if (const quint16 port = store->environment().discoveryPort; port != 0)
            in.discoveryPort = port;
    }
    m_running = true;
    Q_EMIT changed();
    runAndShow(this, in, ++m_round);
}

QCoro::Task<> ConnectionCheckView::runAndShow(QPointer<ConnectionCheckView> view, ConnectionCheckInputs in,
                                              quint64 round)
{
    ConnectionCheckReport report = co_await runConnectionCheck(in);
    if (!view || round != view->m_round)
        co_return;
    view->m_report = std::move(report);
    view->m_running = false;
    Q_EMIT view->changed();
}

QVariantList ConnectionCheckView::findings() const
{
    QVariantList list;
    if (!m_report)
        return list;
    for (const CheckFinding &f : m_report->findings)
        list.append(QVariantMap{{QStringLiteral("severity"), int(f.severity)},
                                {QStringLiteral("title"), f.title},
                                {QStringLiteral("detail"), f.detail},
                                {QStringLiteral("command"), f.command}});
    return list;
}

QString ConnectionCheckView::summary() const { return m_report ? connectionCheckSummary(*m_report) : QString(); }

void ConnectionCheckView::copyToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace orvane::ui
