#pragma once
// CPU time (user + system, in seconds) of this process, of the calling thread, and
// of a child program run to its end.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <sys/types.h>
#include <vector>

double processCpuSeconds();
double threadCpuSeconds();
// The whole process's CPU from /proc (every thread it has or had), less that of the
// given threads (the benchmark's own helpers: the screen painter, the viewers).
double wholeProcessCpuSecondsWithout(const std::vector<pid_t> &threads);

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
