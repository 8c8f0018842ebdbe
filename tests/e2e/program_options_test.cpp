// The program's own options, answered without a display or a configuration.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};

// With a display that does not exist: these options must not open one.
ProgramRun runProgram(const QStringList &arguments)
{
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":9987");
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.insert("ORVANE_CONFIG_DIR", config.path() + "/config");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(ORVANE_EXE, arguments);
    ProgramRun run;
    if (!process.waitForFinished(20000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_FALSE(QFileInfo::exists(config.path() + "/config")) << "an option that only prints made the config folder";
    return run;
}

} // namespace

TEST(ProgramOptions, VersionIsTheOneTheBuildCarries)
{
    const ProgramRun run = runProgram({"--version"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("orvane " ORVANE_VERSION "\n"));
    EXPECT_EQ(run.err, "");
}

TEST(ProgramOptions, HelpListsTheModesOnStandardOutput)
{
    for (const char *option : {"--help", "-h"}) {
        const ProgramRun run = runProgram({option});
        EXPECT_EQ(run.code, 0) << option;
        EXPECT_TRUE(run.out.startsWith("Usage: orvane [--phone [LINK] | --headless [--pair] | --doctor] [--port N]\n"))
            << option;
        for (const char *listed : {"--phone", "--headless", "--pair", "--port N", "--version", "orvane(1)"})
            EXPECT_TRUE(run.out.contains(listed)) << option << ": " << listed;
    }
}

TEST(ProgramOptions, WrongOptionsStillFailWithTheUsage)
{
    const ProgramRun run = runProgram({"--headless", "--phone"});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.startsWith("--phone and --headless cannot be combined\nUsage: orvane"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "");
}
