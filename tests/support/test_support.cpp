#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUdpSocket>
#include <algorithm>
#include <ctime>

namespace orvane::test {

namespace {
QMutex captureMutex;
QStringList *captured = nullptr;
QStringList *capturedCategories = nullptr; // each line's logging category, in step
QtMessageHandler previousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&captureMutex);
        if (captured) {
            captured->append(message);
            capturedCategories->append(QString::fromLatin1(context.category ? context.category : ""));
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void prepareEnvironment()
{
    // Nothing a test runs may reach a LAN or broadcast address.
    qputenv("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    // Every touch move a test sends reaches the views: Qt Quick otherwise merges the
    // moves that arrive between two frames, and on a busy machine a gesture would
    // then measure differently from one run to the next.
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    static QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    static QTemporaryDir config;
    qputenv("ORVANE_CONFIG_DIR", config.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

void waitFor(QCoro::Task<> task, std::chrono::milliseconds limit)
{
    // The template keeps its result in a std::optional, which cannot hold void, so the task is
    // wrapped in one that returns true.
    auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    waitFor(wrapped(std::move(task)), limit);
}

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    // A predicate that already holds returns true without processing events.
    while (!predicate()) {
        if (timer.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

namespace {
double statusMib(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
} // namespace

double residentMib() { return statusMib("VmRSS:"); }
double peakResidentMib() { return statusMib("VmHWM:"); }

std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void busyFor(std::chrono::nanoseconds cpu)
{
    const auto until = threadCpuTime() + cpu;
    while (threadCpuTime() < until) {}
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
}

namespace {

// The first port the system hands out on its own (Linux: ip_local_port_range).
int ephemeralRangeStart()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    bool ok = false;
    int first = 0;
    if (range.open(QIODevice::ReadOnly))
        first = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok && first > 2048 ? first : 32768;
}

} // namespace

quint16 restartablePort()
{
    // Random, so that test programs running side by side rarely pick the same one.
    const int end = ephemeralRangeStart();
    const int begin = std::max(1024, end - 12000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto candidate = quint16(QRandomGenerator::global()->bounded(begin, end));
        QTcpServer probe;
        if (probe.listen(QHostAddress::AnyIPv4, candidate))
            return candidate;
    }
    throw std::runtime_error("no free TCP port below the ephemeral range");
}

qint64 statusKiB(qint64 pid, const QByteArray &field)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

void spin(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

ConsoleCapture::ConsoleCapture()
{
    QMutexLocker lock(&captureMutex);
    captured = new QStringList;
    capturedCategories = new QStringList;
    previousHandler = qInstallMessageHandler(captureHandler);
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(previousHandler);
    QMutexLocker lock(&captureMutex);
    delete captured;
    captured = nullptr;
    delete capturedCategories;
    capturedCategories = nullptr;
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker lock(&captureMutex);
    return captured ? *captured : QStringList{};
}

QStringList ConsoleCapture::linesIn(const QString &category) const
{
    QMutexLocker lock(&captureMutex);
    QStringList out;
    for (qsizetype i = 0; captured && i < captured->size(); ++i)
        if (capturedCategories->at(i) == category)
            out.append(captured->at(i));
    return out;
}

bool ConsoleCapture::contains(const QString &fragment) const
{
    for (const QString &line : lines())
        if (line.contains(fragment))
            return true;
    return false;
}

bool writeTextFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace orvane::test
