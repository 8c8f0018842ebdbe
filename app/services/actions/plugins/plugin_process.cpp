#include "services/actions/plugins/plugin_process.h"

#include "logging.h"
#include "models/bounded_text.h"
#include "services/actions/outcome_text.h"

#include <QDebug>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <unistd.h>

namespace orvane::plugins {

namespace {

// Live-state texts are a tile's caption and reading, not messages.
constexpr qsizetype kMaxStateText = 64;

std::optional<QString> stateText(const Json &message, const char *key)
{
    const auto it = message.find(key);
    if (it == message.end() || it->is_null() || it->is_object() || it->is_array())
        return std::nullopt;
    return boundedText(anyToText(*it), kMaxStateText);
}

} // namespace

PluginProcess::PluginProcess(PluginManifest manifest, PluginLimits limits, QObject *parent)
    : QObject(parent), m_manifest(std::move(manifest)), m_limits(limits)
{
    m_restart.setSingleShot(true);
    connect(&m_restart, &QTimer::timeout, this, &PluginProcess::start);
}

PluginProcess::~PluginProcess()
{
    m_restart.stop();
    if (m_process) {
        m_process->disconnect(this);
        const qint64 pid = m_process->processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL); // the program's whole group: a shell's children too
        m_process->waitForFinished(1000);
    }
    endPending(QStringLiteral("Plugin \u201c%1\u201d stopped with the desktop").arg(name()));
}

QString PluginProcess::name() const { return m_manifest.name; }

QString PluginProcess::tooMuch() const
{
    return QStringLiteral("Plugin \u201c%1\u201d wrote too much output and was stopped").arg(name());
}

QString PluginProcess::tooLong() const
{
    return QStringLiteral("Plugin \u201c%1\u201d wrote a line longer than %2 KiB and was stopped")
        .arg(name())
        .arg(m_limits.maxLineBytes / 1024);
}

qint64 PluginProcess::processId() const { return m_process ? m_process->processId() : 0; }

void PluginProcess::start()
{
    if (m_state == State::running)
        return;
    m_restart.stop();
    auto *process = new QProcess(this);
    m_process = process;
    process->setWorkingDirectory(m_manifest.folder);
    process->setProgram(m_manifest.program.first());
    process->setArguments(m_manifest.program.mid(1));
    // Its own process group, so that stopping it stops what it started too.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_PLUGIN_PROTOCOL"), QString::number(kPluginProtocol));
    process->setProcessEnvironment(env);
    connect(process, &QProcess::readyReadStandardOutput, this, &PluginProcess::readOutput);
    connect(process, &QProcess::readyReadStandardError, this, &PluginProcess::readErrors);
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == m_process)
            exited();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process == m_process && error == QProcess::FailedToStart)
            fail(QStringLiteral("Plugin \u201c%1\u201d could not start: %2").arg(name(), process->errorString()));
    });
    m_line.clear();
    m_windowBytes = 0;
    m_window.start();
    m_runningFor.start();
    m_state = State::running;
    process->start(QIODevice::ReadWrite);
    if (m_state != State::running)
        return; // failed to start, already handled
    qCInfo(lcActions).noquote() << QStringLiteral("Plugin \u201c%1\u201d started (%2)").arg(name(), m_manifest.id);
    send({{"type", "hello"}, {"protocol", kPluginProtocol}, {"plugin", toStd(m_manifest.id)}});
    send({{"type", "tiles"}, {"tiles", m_tiles}});
}

void PluginProcess::setTiles(Json tiles)
{
    if (tiles == m_tiles)
        return;
    m_tiles = std::move(tiles);
    if (m_state == State::running)
        send({{"type", "tiles"}, {"tiles", m_tiles}});
}

QCoro::Task<ActionOutcome> PluginProcess::run(QString action, QString tileId, Json settings)
{
    if (m_state == State::backingOff)
        co_return failed(m_failure + QStringLiteral("; starting it again shortly"));
    start();
    if (m_state != State::running)
        co_return failed(m_failure);
    const QString id = QStringLiteral("r%1").arg(++m_nextRequest);
    PhoneWaiter<ActionOutcome> waiter;
    m_pending.insert(id, waiter);
    send({{"type", "run"},
          {"id", toStd(id)},
          {"action", toStd(action)},
          {"tile", toStd(tileId)},
          {"settings", std::move(settings)}});
    QPointer<PluginProcess> self(this);
    std::optional<ActionOutcome> outcome = co_await waiter.wait(m_limits.runTimeout);
    if (!outcome) {
        const QString late = QStringLiteral("Plugin \u201c%1\u201d did not answer within %2 s")
                                 .arg(name())
                                 .arg(m_limits.runTimeout.count() / 1000.0);
        if (self) {
            self->m_pending.remove(id);
            self->fail(late); // a program that leaves a run unanswered is not trusted with the next
        }
        co_return failed(late);
    }
    co_return *outcome;
}

void PluginProcess::send(const Json &message)
{
    if (!m_process || m_state != State::running)
        return;
    if (m_process->bytesToWrite() > m_limits.maxPendingInput) {
        fail(QStringLiteral("Plugin \u201c%1\u201d does not read its requests").arg(name()));
        return;
    }
    QByteArray line = dumpJson(message).toUtf8();
    line.append('\n');
    m_process->write(line);
}

bool PluginProcess::overBudget(qint64 bytes)
{
    if (m_window.elapsed() >= 1000) {
        m_window.restart();
        m_windowBytes = 0;
    }
    m_windowBytes += bytes;
    return m_windowBytes > m_limits.maxOutputPerSecond;
}

void PluginProcess::readErrors()
{
    // Standard error is the plugin's own diagnostics: read (so the program never
    // blocks on it) and dropped, but it counts towards the output budget.
    while (m_process && m_state == State::running) {
        const QByteArray chunk = m_process->readAllStandardError();
        if (chunk.isEmpty())
            return;
        if (overBudget(chunk.size())) {
            fail(tooMuch());
            return;
        }
    }
}

void PluginProcess::readOutput()
{
    while (m_process && m_state == State::running) {
        const QByteArray chunk = m_process->read(64 * 1024);
        if (chunk.isEmpty())
            return;
        if (overBudget(chunk.size())) {
            fail(tooMuch());
            return;
        }
        qsizetype from = 0;
        for (qsizetype end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n', from)) {
            m_line.append(chunk.constData() + from, end - from);
            from = end + 1;
            const QByteArray line = std::exchange(m_line, {});
            if (line.size() > m_limits.maxLineBytes) {
                fail(tooLong());
                return;
            }
            handleLine(line);
            if (!m_process || m_state != State::running)
                return;
        }
        m_line.append(chunk.constData() + from, chunk.size() - from);
        if (m_line.size() > m_limits.maxLineBytes) {
            fail(tooLong());
            return;
        }
    }
}

void PluginProcess::handleLine(const QByteArray &line)
{
    // Only a JSON object can be a message: blank lines and stray prints are passed
    // over before any parsing, so a flood of them costs next to nothing.
    const auto first = std::find_if(line.cbegin(), line.cend(), [](char c) { return !std::isspace(uchar(c)); });
    if (first == line.cend() || *first != '{')
        return;
    const std::optional<Json> message = parseJson(line);
    if (!message || !message->is_object())
        return; // not a message: a plugin's stray print is no reason to stop it
    const QString type = textOf(*message, "type");
    if (type == QLatin1String("result")) {
        const QString id = textOf(*message, "id");
        const auto pending = m_pending.constFind(id);
        if (pending == m_pending.cend())
            return; // late or unknown: its run has ended already
        const bool ok = textOf(*message, "status") == kSuccess;
        QString text = boundedText(textOf(*message, "message"));
        if (text.isEmpty())
            text = ok ? QStringLiteral("Done") : QStringLiteral("Plugin \u201c%1\u201d reported a failure").arg(name());
        pending->complete(ok ? succeeded(text) : failed(text));
        m_pending.erase(pending);
    } else if (type == QLatin1String("state")) {
        const QString tile = textOf(*message, "tile");
        if (tile.isEmpty() || tile.size() > kMaxNameLength || !onState)
            return;
        onState(PluginLiveState{tile, stateText(*message, "value").value_or(QString()), stateText(*message, "label"),
                                stateText(*message, "icon")});
    }
}

void PluginProcess::fail(const QString &reason)
{
    if (m_state != State::running)
        return;
    m_failure = reason;
    qCWarning(lcActions).noquote() << reason;
    m_state = State::backingOff;
    if (m_process) {
        QProcess *process = m_process;
        m_process = nullptr;
        process->disconnect(this);
        const qint64 pid = process->processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        // Reaped in the background; deleteLater once it has gone.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
    }
    m_line.clear();
    endPending(reason);
    const auto healthy = std::chrono::milliseconds(m_runningFor.isValid() ? m_runningFor.elapsed() : 0);
    m_backoff = healthy >= m_limits.healthyAfter || m_backoff.count() == 0
        ? m_limits.firstBackoff
        : std::min(m_backoff * 2, m_limits.maxBackoff);
    m_restart.start(m_backoff);
}

void PluginProcess::exited()
{
    const QProcess *process = m_process;
    const QString reason = process->exitStatus() == QProcess::CrashExit
        ? QStringLiteral("Plugin \u201c%1\u201d crashed").arg(name())
        : QStringLiteral("Plugin \u201c%1\u201d stopped (exit code %2)").arg(name()).arg(process->exitCode());
    fail(reason);
}

void PluginProcess::endPending(const QString &message)
{
    const auto pending = std::exchange(m_pending, {});
    for (const PhoneWaiter<ActionOutcome> &waiter : pending)
        waiter.complete(failed(message));
}

} // namespace orvane::plugins
