#pragma once
// Shared helpers for tests: environment, coroutine waiting, console capture.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoro/QCoroTask>
#include "support/printers.h"
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace orvane::test {

// Loopback broadcast address, private runtime dir, temporary config dir.
void prepareEnvironment();

// Runs the event loop until the task finishes (or the limit passes, which throws).
template<typename T>
T waitFor(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = wrapper();
    if (!done) {
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

void waitFor(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(20));

// Spins the event loop until the predicate holds; false when the limit passes first.
bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds limit = std::chrono::seconds(10));

// A UDP port nobody uses right now (for discovery between one test's own programs).
quint16 freeUdpPort();

// Writes `text` to `path`, making its folders first; false when that failed.
bool writeTextFile(const QString &path, const QByteArray &text);

// A TCP port below the system's ephemeral range that nobody listens on right now, for a
// program the test stops and starts again on the same port. A port handed out by the
// system (port 0) can be given to another socket in the meantime, as the local end of
// some other test's connection; one from below that range is never handed out.
quint16 restartablePort();

// A figure from /proc/PID/status in KiB ("VmHWM" is the peak resident size, "VmRSS"
// the current one); 0 for this process; -1 when it cannot be read.
qint64 statusKiB(qint64 pid, const QByteArray &field);

// Spins the event loop for the given time.
void spin(std::chrono::milliseconds duration);

// This process's memory in MiB, as /proc says: resident now ("VmRSS") and at its
// peak so far ("VmHWM"); -1 when it cannot be read.
double residentMib();
double peakResidentMib();

// The processor time the calling thread has used: unlike the clock, it does not run
// while the thread waits for a processor, so a bound on it holds on a busy machine.
std::chrono::nanoseconds threadCpuTime();
// Keeps the thread busy for this much of its processor time: a stand-in for work the
// test does not run for real, such as the views redrawing after a change.
void busyFor(std::chrono::nanoseconds cpu);

// Collects console lines (qDebug/qWarning/...) while alive.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    QStringList lines() const;
    // The lines logged under one category ("orvane.link", …).
    QStringList linesIn(const QString &category) const;
    bool contains(const QString &fragment) const;
};

} // namespace orvane::test
