// Idle CPU of each view: the real program (desktop and phone side) in a window on the
// current X display (run under scripts/with-xvfb) with Qt Quick on Mesa's software
// OpenGL, as on a laptop's fallback or in a virtual machine, left alone: after it has
// settled, the whole process's CPU (from /proc) over a stretch where nobody touches it.
// Prints each view's figure with its target; nothing passes or fails.
#include "catalog/catalog.h"
#include "models/deck.h"
#include "models/device.h"
#include "models/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <unistd.h>

using namespace orvane;

namespace {

struct View {
    const char *name;
    bool phone;
    bool seenOnboarding;
    bool paired; // a device in the document: past the desktop's welcome, the phone's home
};

Json document(const View &view)
{
    Json doc = Json::object();
    const QList<Deck> decks = buildTemplateDecks();
    doc["decks"] = decksToJson(decks);
    doc["activeDeckId"] = decks.first().id.toStdString();
    Json devices = Json::array();
    if (view.paired)
        devices.push_back(Device{.id = "dev_1", .name = "Phone", .pairedAt = 1}.toJson());
    doc["devices"] = devices;
    Settings settings;
    settings.hasSeenOnboarding = view.seenOnboarding;
    doc["settings"] = settings.toJson();
    return doc;
}

// User plus system CPU of a process so far, in seconds, from /proc/<pid>/stat.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

void measure(const View &view, int settleSeconds, int seconds)
{
    QTemporaryDir config;
    // The phone side keeps its document in a folder of its own.
    const QString folder = view.phone ? QDir(config.path()).filePath("phone") : config.path();
    QDir().mkpath(folder);
    QFile prefs(QDir(folder).filePath("preferences.json"));
    prefs.open(QIODevice::WriteOnly);
    prefs.write(QByteArray::fromStdString(Json{{"orvane.v1", document(view).dump()}}.dump()));
    prefs.close();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_CONFIG_DIR", config.path());
    env.insert("ORVANE_TOOLS", "linux");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.insert("QT_LOGGING_RULES", "*.info=false");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments{"--port", "0"};
    if (view.phone)
        arguments << "--phone";
    program.start(QStringLiteral(ORVANE_EXE), arguments);
    if (!program.waitForStarted(10000)) {
        std::printf("  %-34s could not start %s\n", view.name, ORVANE_EXE);
        return;
    }
    QThread::sleep(settleSeconds);
    const double before = processCpuSeconds(program.processId());
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(seconds);
    const double used = processCpuSeconds(program.processId()) - before;
    const double elapsed = clock.nsecsElapsed() / 1e9;
    if (program.state() != QProcess::Running || before < 0 || used < 0)
        std::printf("  %-34s the program ended early (exit %d)\n", view.name, program.exitCode());
    else
        std::printf("  %-34s %6.2f %% of a core  (target <= 1 %%)\n", view.name, used * 100 / elapsed);
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    program.waitForFinished(5000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_views: no X display; run under scripts/with-xvfb\n");
        return 0;
    }
    const View views[] = {
        {"desktop: onboarding", false, false, false},
        {"desktop: welcome (pairing code)", false, true, false},
        {"desktop: designer", false, true, true},
        {"phone: onboarding", true, false, false},
        {"phone: welcome (pair with desktop)", true, true, false},
        {"phone: deck (its desktop away)", true, true, true},
    };
    const int settle = 5, seconds = 10;
    std::printf("idle CPU of each view, whole process, Qt Quick on software OpenGL (llvmpipe) under Xvfb,"
                " %d s after it settled for %d s:\n",
                seconds, settle);
    // An argument picks the views whose names hold it ("welcome").
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const View &view : views)
        if (QString::fromLatin1(view.name).contains(only))
            measure(view, settle, seconds);
    return 0;
}
