#pragma once
// CPU time (user + system, in seconds) of this process, of the calling thread, and
// of a child program run to its end.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>

double processCpuSeconds();
double threadCpuSeconds();

struct ChildRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1; // -1 also when it was killed by a signal
    double cpuSeconds = 0;
    QByteArray errorOutput; // the start of what it wrote to stderr
};

// Runs `program` with `arguments` (stdin and stdout /dev/null), killed once `limit`
// has passed; its CPU time comes from the kernel's accounting of the reaped child.
ChildRun runMeasured(const QString &program, const QStringList &arguments, std::chrono::milliseconds limit);
