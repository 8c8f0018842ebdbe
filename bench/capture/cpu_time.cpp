#include "bench/capture/cpu_time.h"

#include <QFile>
#include <QTemporaryFile>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

double seconds(const rusage &usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage);
}

// User plus system time from a /proc stat file, in seconds.
double statSeconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

double wholeProcessCpuSecondsWithout(const std::vector<pid_t> &threads)
{
    double seconds = statSeconds(QStringLiteral("/proc/self/stat"));
    for (const pid_t tid : threads)
        if (tid > 0)
            seconds -= statSeconds(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    return seconds;
}

double processCpuSeconds() { return cpuSeconds(RUSAGE_SELF); }

double threadCpuSeconds() { return cpuSeconds(RUSAGE_THREAD); }

ChildRun runMeasured(const QString &program, const QStringList &arguments, std::chrono::milliseconds limit)
{
    ChildRun run;
    QTemporaryFile errors;
    if (!errors.open())
        return run;
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &a : arguments)
        storage.push_back(a.toLocal8Bit());
    // Filled only once `storage` is complete, because the pointers lead into its byte arrays.
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, errors.handle(), 2);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed)
        return run;
    run.started = true;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t reaped = wait4(pid, &status, WNOHANG, &usage);
        if (reaped == pid)
            break;
        if (reaped < 0)
            return run;
        // After the kill the loop goes on until the child is reaped, so the usage record is still
        // filled in and no zombie is left. The flag keeps the signal from being sent twice.
        if (std::chrono::steady_clock::now() > deadline && !run.timedOut) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.cpuSeconds = seconds(usage);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A handle of its own starts at the beginning of the file, wherever the child's writing left
    // the shared offset.
    QFile read(errors.fileName());
    if (read.open(QIODevice::ReadOnly))
        run.errorOutput = read.read(600).trimmed();
    return run;
}
