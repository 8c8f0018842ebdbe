#pragma once
// One plugin's running program: started once, in its folder, spoken to in JSON lines
// over its standard input and output. Runs wait for their answer within a time limit;
// a program that exits, hangs or floods ends its waiting runs with a failed outcome
// and is started again after a back-off that grows with each failure.
#include "models/json.h"
#include "models/outcomes.h"
#include "services/actions/plugins/plugin_manifest.h"
#include "services/phone_waiter.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

namespace orvane::plugins {

struct PluginLimits {
    std::chrono::milliseconds runTimeout{10000}; // under the phone's 12 s wait
    qsizetype maxLineBytes = 64 * 1024;
    qint64 maxOutputPerSecond = 1024 * 1024; // standard output and error together
    qint64 maxPendingInput = 1024 * 1024;    // written to it but not yet read
    std::chrono::milliseconds firstBackoff{1000};
    std::chrono::milliseconds maxBackoff{60000};
    // Running this long without a failure forgets the earlier ones.
    std::chrono::milliseconds healthyAfter{60000};
};

// A live state a plugin pushed for one of its tiles; label and icon only when given.
struct PluginLiveState {
    QString tileId;
    QString value;
    std::optional<QString> label;
    std::optional<QString> icon;
};

class PluginProcess : public QObject {
    Q_OBJECT
public:
    enum class State { stopped, running, backingOff };

    PluginProcess(PluginManifest manifest, PluginLimits limits, QObject *parent = nullptr);
    ~PluginProcess() override;

    const PluginManifest &manifest() const { return m_manifest; }
    State state() const { return m_state; }
    qint64 processId() const;

    // Sends a run request and waits for its answer; never throws.
    QCoro::Task<ActionOutcome> run(QString action, QString tileId, Json settings);
    // The plugin's tiles as the desktop holds them ({tile, action, settings} each),
    // sent now when running and again after each start.
    void setTiles(Json tiles);
    void start();

    std::function<void(const PluginLiveState &)> onState;

private:
    void readOutput();
    void readErrors();
    void handleLine(const QByteArray &line);
    bool overBudget(qint64 bytes);
    void send(const Json &message);
    // Stops the program for `reason` (failed runs get it) and schedules the restart.
    void fail(const QString &reason);
    void exited();
    void endPending(const QString &message);
    QString name() const;
    // Why a flooding program was stopped.
    QString tooMuch() const;
    QString tooLong() const;

    PluginManifest m_manifest;
    PluginLimits m_limits;
    State m_state = State::stopped;
    QPointer<QProcess> m_process;
    QByteArray m_line;
    QElapsedTimer m_window; // the current second of the output budget
    qint64 m_windowBytes = 0;
    QElapsedTimer m_runningFor;
    std::chrono::milliseconds m_backoff{0};
    QTimer m_restart;
    Json m_tiles = Json::array();
    quint64 m_nextRequest = 0;
    QHash<QString, PhoneWaiter<ActionOutcome>> m_pending;
    QString m_failure; // why the program last stopped, for runs refused while backing off
};

} // namespace orvane::plugins
