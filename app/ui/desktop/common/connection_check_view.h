#pragma once
// The connection check as the desktop's views show it: runs the check with what the
// store knows (its link server's port, the QR code's address) and hands out the
// findings, each with its severity, title, detail and fixing command.
#include "services/connection_check/connection_check.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>

namespace orvane::ui {

class StoreBridge;

class ConnectionCheckView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_EXTENDED_NAMESPACE(orvane::connection_check)
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")

    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
    // One map per finding: severity (Severity), title, detail, command ("" without one).
    Q_PROPERTY(QVariantList findings READ findings NOTIFY changed)
    Q_PROPERTY(bool hasProblem READ hasProblem NOTIFY changed)
    // "Nothing found that keeps phones out." / "2 problems found."
    Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
    explicit ConnectionCheckView(QObject *parent = nullptr);

    StoreBridge *bridge() const { return m_bridge; }
    void setBridge(StoreBridge *bridge);
    bool running() const { return m_running; }
    bool hasReport() const { return m_report.has_value(); }
    QVariantList findings() const;
    bool hasProblem() const { return m_report && m_report->hasProblem(); }
    QString summary() const;

    // Runs the check again; a run under way is let finish and its answer dropped.
    Q_INVOKABLE void run();
    Q_INVOKABLE void copyToClipboard(const QString &text);

    // The inputs a run uses; tests change the system root and the ports.
    ConnectionCheckInputs inputs;

Q_SIGNALS:
    void bridgeChanged();
    void changed();

private:
    static QCoro::Task<> runAndShow(QPointer<ConnectionCheckView> view, ConnectionCheckInputs in, quint64 round);

    QPointer<StoreBridge> m_bridge;
    bool m_running = false;
    quint64 m_round = 0;
    std::optional<ConnectionCheckReport> m_report;
};

} // namespace orvane::ui
