// The desktop-service queries of the start-up and the poll, and the parsing of
// the tools' output.
#include "executor_fixture.h"

#include "services/actions/mac/mac_desktop_probes.h"
#include "services/actions/tool_output.h"

#include <QDir>

namespace orvane {
namespace {

// Checks desktop readings in two layers: parsers fed literal tool output, then the Mac and Linux
// probes that fetch such output and parse it. The Mac probes get canned process results from a
// recording runner, so a test sets the exit code and text and can check the command line. The
// Linux probes read a temporary proc and sys tree and use the runner for the microphone and the
// frontmost window. Optional results keep "no reading" (nullopt) apart from a real zero or empty
// text. The last test switches command sets through an environment variable, which belongs to the
// whole process and must be put back.
TEST(ToolOutput, CpuLoadIsSharedOverProcessorsClampedAndTruncated)
{
    // 1600 over 8 processors is 200 each, which the clamp brings down to 100.
    EXPECT_EQ(cpuLoadFromProcessSum("1600\n", 8), "100%");
    EXPECT_EQ(cpuLoadFromProcessSum("12.9", 1), "12%");
    // Rounding would show 100% here; truncation keeps that figure for a machine that is really
    // full.
    EXPECT_EQ(cpuLoadFromProcessSum("99.99", 1), "99%");
    // Unreadable text gives 0% rather than no value, so the parser cannot report a failed ps; the
    // probe has to do that from the exit code.
    EXPECT_EQ(cpuLoadFromProcessSum("", 4), "0%");
    EXPECT_EQ(cpuLoadFromProcessSum("busy", 4), "0%");
    EXPECT_EQ(cpuLoadFromProcessSum("-3", 1), "0%");
    EXPECT_EQ(cpuLoadFromProcessSum("50", 0), "50%"); // no processor count: treated as one
    EXPECT_EQ(cpuLoadText(100.0), "100%");
}

TEST(ToolOutput, BatteryIsTheFirstPercentage)
{
    // The bracketed id is a number as well, but only digits followed by a percent sign count, so
    // the result is 87%.
    EXPECT_EQ(batteryFromStatus(
                  "Now drawing from 'Battery Power'\n -InternalBattery-0 (id=1)\t87%; discharging; 4:12 remaining"),
              std::optional<QString>("87%"));
    EXPECT_EQ(batteryFromStatus("5% then 90%"), std::optional<QString>("5%"));
    EXPECT_EQ(batteryFromStatus("Now drawing from 'AC Power'"), std::nullopt);
    // The capacity text is a bare number; the percent sign is added by the parser.
    EXPECT_EQ(batteryFromCapacity("100\n"), std::optional<QString>("100%"));
    EXPECT_EQ(batteryFromCapacity(""), std::nullopt);
    EXPECT_EQ(batteryFromCapacity("n/a"), std::nullopt);
}

TEST(ToolOutput, InputVolumeThatIsNotAWholeNumberCountsAs75)
{
    EXPECT_EQ(inputVolumeFrom("0\n"), 0);
    EXPECT_EQ(inputVolumeFrom(" 42 "), 42);
    // The fallback is not zero on purpose: a zero would make an unreadable volume look like a
    // muted microphone.
    EXPECT_EQ(inputVolumeFrom("missing value"), 75);
    EXPECT_EQ(inputVolumeFrom("50.0"), 75);
    EXPECT_EQ(inputVolumeFrom(""), 75);
}

TEST(ToolOutput, ProcStatReadingsGiveTheBusyShare)
{
    // The fields are user, nice, system, idle, iowait and so on. Idle and iowait (700 + 100) count
    // towards the total but not as busy, which leaves 200 of 1000. The cpu0 line is one
    // processor's share and must not be added in.
    const auto a = cpuTimesFromProcStat("cpu  100 0 100 700 100 0 0 0 0 0\ncpu0 1 2 3 4\n");
    const auto b = cpuTimesFromProcStat("cpu  200 0 200 1200 200 0 0 0 0 0\n");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->busy, 200u);
    EXPECT_EQ(a->total, 1000u);
    // Busy time grows from 200 to 400 and the total from 1000 to 1800, so the share is 200 / 800 =
    // 25%.
    EXPECT_EQ(cpuBusyPercent(*a, *b), std::optional<double>(25.0));
    // Two equal readings leave a total difference of zero, so there is nothing to divide by and no
    // percentage.
    EXPECT_EQ(cpuBusyPercent(*b, *b), std::nullopt);
    EXPECT_EQ(cpuTimesFromProcStat("intr 1 2 3"), std::nullopt);
    EXPECT_EQ(cpuTimesFromProcStat(""), std::nullopt);
}

TEST(ToolOutput, DefaultRouteWithTheLowestMetricWins)
{
    // Destination 00000000 marks a default route, so the first wlan0 row is passed over as a plain
    // subnet. The down0 row has the lowest metric, 1, but its flags 0002 lack the "up" bit 0001.
    // That leaves wlan0 at 600 against eth0 at 100.
    const QString route = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                          "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
                          "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                          "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                          "down0\t00000000\t0101A8C0\t0002\t0\t0\t1\t00000000\t0\t0\t0\n";
    EXPECT_EQ(defaultRouteInterface(route), std::optional<QString>("eth0"));
    // Sections 0 to 1 are the heading and the subnet row, so this table has routes but no default
    // one.
    EXPECT_EQ(defaultRouteInterface(route.section('\n', 0, 1)), std::nullopt);
    EXPECT_EQ(defaultRouteInterface(""), std::nullopt);
}

// Puts the Mac probes on top of canned process results, so these tests need neither a Mac nor its
// tools.
class MacQueries : public ::testing::Test {
protected:
    // Turns a coroutine query into a plain value, so that it can stand directly inside an EXPECT.
    template<typename V>
    V ask(QCoro::Task<V> task)
    {
        return test::waitFor(std::move(task));
    }
    std::shared_ptr<RecordingProcessRunner> runner = std::make_shared<RecordingProcessRunner>();
    // Members are built in order of declaration, so the runner must stay above this line. The 8 is
    // the processor count by which the ps sum is divided.
    MacDesktopProbes mac{DesktopPrograms(runner), 8};
};

TEST_F(MacQueries, HardwareAddressFromIfconfig)
{
    runner->answer("sh", {0, "a4:83:e7:01:02:03\n", {}});
    EXPECT_EQ(ask(mac.hardwareAddress()), std::optional<QString>("a4:83:e7:01:02:03"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("sh", {"-c", "ifconfig en0 | awk '/ether/{print $2}'"})}));

    // A shell pipeline ends with the exit code of its last command, here awk, which succeeds even
    // when it finds no matching line. Empty text with exit 0 is therefore a result that can really
    // occur.
    runner->answer("sh", {0, "\n", {}});
    EXPECT_EQ(ask(mac.hardwareAddress()), std::optional<QString>("")); // exit 0 counts, even with nothing printed
    runner->answer("sh", {1, {}, "ifconfig: interface en0 does not exist"});
    EXPECT_EQ(ask(mac.hardwareAddress()), std::nullopt);
    // A program that cannot be started gives the same answer as one that fails.
    runner->setMissing("sh");
    EXPECT_EQ(ask(mac.hardwareAddress()), std::nullopt);
}

TEST_F(MacQueries, FrontmostApplicationName)
{
    runner->answer("osascript", {0, " Safari \n", {}});
    EXPECT_EQ(ask(mac.frontmostApp()), "Safari");
    EXPECT_EQ(runner->calls(),
              QList<RecordedCall>({call("osascript",
                                        {"-e",
                                         "tell application \"System Events\" to get name of first "
                                         "application process whose frontmost is true"})}));
    // The exit code outweighs the printed name. This query returns a plain string, so failure
    // shows as empty text, not as nullopt.
    runner->answer("osascript", {1, "Safari", {}});
    EXPECT_EQ(ask(mac.frontmostApp()), "");
}

TEST_F(MacQueries, BatteryFromPmset)
{
    runner->answer("pmset", {0, "-InternalBattery-0 (id=4653155)\t64%; charging;", {}});
    EXPECT_EQ(ask(mac.batteryText()), std::optional<QString>("64%"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("pmset", {"-g", "batt"})}));
    runner->answer("pmset", {0, "Now drawing from 'AC Power'", {}});
    EXPECT_EQ(ask(mac.batteryText()), std::nullopt);
    // A percentage is printed, but the failed exit code means that it is not used.
    runner->answer("pmset", {1, "50%", {}});
    EXPECT_EQ(ask(mac.batteryText()), std::nullopt);
}

TEST_F(MacQueries, CpuFromThePsSum)
{
    runner->answer("sh", {0, "1600\n", {}});
    EXPECT_EQ(ask(mac.cpuLoadText()), std::optional<QString>("100%"));
    // 98.4 / 8 is 12.3, truncated to 12.
    runner->answer("sh", {0, "98.4\n", {}});
    EXPECT_EQ(ask(mac.cpuLoadText()), std::optional<QString>("12%"));
    EXPECT_EQ(runner->calls().last(), call("sh", {"-c", "ps -A -o %cpu | awk '{s+=$1} END {print s}'"}));
    // The empty output alone would parse as 0%; the exit code turns it into "no reading".
    runner->answer("sh", {2, {}, {}});
    EXPECT_EQ(ask(mac.cpuLoadText()), std::nullopt);
}

TEST_F(MacQueries, MicrophoneMutedWhenTheInputVolumeIsZero)
{
    struct Case {
        CannedResult answer;
        std::optional<bool> muted;
    };
    // "missing value" parses to the fallback 75 and so counts as not muted. The last row prints a
    // 0 but fails, so it must give no answer instead of "muted".
    const QList<Case> cases = {{{0, "0\n", {}}, true},
                               {{0, "60", {}}, false},
                               {{0, "missing value", {}}, false},
                               {{1, "0", {}}, std::nullopt}};
    for (const Case &c : cases) {
        runner->answer("osascript", c.answer);
        EXPECT_EQ(ask(mac.microphoneMuted()), c.muted) << c.answer.stdOut.toStdString();
    }
    EXPECT_EQ(runner->calls().first(), call("osascript", {"-e", "input volume of (get volume settings)"}));
}

// Gives the Linux probes a private proc and sys tree. The paths are fixed when linux_ is built, so
// root has to be declared before it; file contents may change later, since the tests write them
// between queries.
class LinuxQueries : public ::testing::Test {
protected:
    // Creates folders only, so a test starts with its readings absent and adds them step by step.
    // AC stands for a power supply that has no capacity file and must not be taken for a battery.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(root.filePath("proc/net")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("sys/class/net/eth0")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("sys/class/power_supply/AC")));
    }
    // Replaces the whole file and creates its folder if needed, which is how BAT0 and BAT1 come to
    // exist. The file is closed on return, so the next query sees the content. A failed ASSERT
    // leaves only this helper, not the calling test.
    void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(root.filePath(path)).path());
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    template<typename V>
    V ask(QCoro::Task<V> task)
    {
        return test::waitFor(std::move(task));
    }

    QTemporaryDir root;
    std::shared_ptr<RecordingProcessRunner> runner = std::make_shared<RecordingProcessRunner>();
    LinuxDesktopProbes linux_{linuxPrograms(runner), LinuxSystemFiles{root.filePath("proc"), root.filePath("sys")}};
};

TEST_F(LinuxQueries, HardwareAddressOfTheDefaultRouteInterface)
{
    EXPECT_EQ(ask(linux_.hardwareAddress()), std::nullopt); // no route file
    write("proc/net/route",
          "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
          "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n");
    EXPECT_EQ(ask(linux_.hardwareAddress()), std::nullopt); // no address file
    write("sys/class/net/eth0/address", "52:54:00:12:34:56\n");
    EXPECT_EQ(ask(linux_.hardwareAddress()), std::optional<QString>("52:54:00:12:34:56"));
    // Route and address both come from files, so no process may have been started.
    EXPECT_TRUE(runner->calls().isEmpty());
}

TEST_F(LinuxQueries, BatteryFromTheFirstBatteryWithACapacity)
{
    EXPECT_EQ(ask(linux_.batteryText()), std::nullopt);
    // BAT0 exists but has no capacity, so the search must go on to BAT1 instead of giving up.
    write("sys/class/power_supply/BAT0/status", "Discharging\n");
    write("sys/class/power_supply/BAT1/capacity", "73\n");
    EXPECT_EQ(ask(linux_.batteryText()), std::optional<QString>("73%"));
    // Once BAT0 has a capacity it wins by its place in the order, although its charge is lower.
    write("sys/class/power_supply/BAT0/capacity", "9\n");
    EXPECT_EQ(ask(linux_.batteryText()), std::optional<QString>("9%"));
}

TEST_F(LinuxQueries, CpuFromTwoProcStatReadings)
{
    EXPECT_EQ(ask(linux_.cpuLoadText()), std::nullopt);
    // Busy is 300 + 100 = 400 of 1000. The first reading has nothing earlier to be compared with.
    write("proc/stat", "cpu  300 0 100 600 0 0 0 0 0 0\n");
    EXPECT_EQ(ask(linux_.cpuLoadText()), std::optional<QString>("40%")); // since boot
    // The probe keeps the previous reading: busy rises from 400 to 490 and the total from 1000 to
    // 1100, so 90 of 100. The order of these steps matters for that reason.
    write("proc/stat", "cpu  390 0 100 610 0 0 0 0 0 0\n");
    EXPECT_EQ(ask(linux_.cpuLoadText()), std::optional<QString>("90%")); // since the last poll
    EXPECT_EQ(ask(linux_.cpuLoadText()), std::nullopt);                  // no time passed
}

TEST_F(LinuxQueries, MicrophoneAndFrontmostFromTheirTools)
{
    runner->answer("pactl", {0, "Mute: yes\n", {}});
    EXPECT_EQ(ask(linux_.microphoneMuted()), std::optional<bool>(true));
    runner->answer("pactl", {0, "Mute: no\n", {}});
    EXPECT_EQ(ask(linux_.microphoneMuted()), std::optional<bool>(false));
    runner->answer("pactl", {1, {}, "Connection failure"});
    EXPECT_EQ(ask(linux_.microphoneMuted()), std::nullopt);
    runner->setMissing("pactl");
    EXPECT_EQ(ask(linux_.microphoneMuted()), std::nullopt);
    EXPECT_EQ(runner->calls().first(), call("pactl", {"get-source-mute", "@DEFAULT_SOURCE@"}));

    // The query looks at DISPLAY before it starts xdotool, so the test sets a value of its own and
    // keeps the old one to put back.
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":42");
    runner->answer("xdotool", {0, "firefox\n", {}});
    EXPECT_EQ(ask(linux_.frontmostApp()), "firefox");
    EXPECT_EQ(runner->calls().last(), call("xdotool", {"getactivewindow", "getwindowclassname"}));
    runner->answer("xdotool", {1, {}, "XGetWindowProperty[_NET_ACTIVE_WINDOW] failed"});
    EXPECT_EQ(ask(linux_.frontmostApp()), "");
    qunsetenv("DISPLAY");
    // Earlier calls are dropped so that the empty list below speaks for this one query: without
    // DISPLAY, xdotool is not run at all.
    runner->clearCalls();
    EXPECT_EQ(ask(linux_.frontmostApp()), "");
    EXPECT_TRUE(runner->calls().isEmpty());
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
}

TEST_F(LinuxQueries, Ipv4AddressOfTheDefaultRouteInterface)
{
    EXPECT_EQ(linux_.ipv4Address(), std::nullopt);
    // The route is invented but the address is looked up on the real machine, so the loopback
    // interface is used for its known address.
    write("proc/net/route",
          "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
          "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n");
    EXPECT_EQ(linux_.ipv4Address(), std::optional<QString>("127.0.0.1"));
    // A default route through an interface that the machine does not have gives no address.
    write("proc/net/route",
          "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
          "orvane-none0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n");
    EXPECT_EQ(linux_.ipv4Address(), std::nullopt);
}

TEST(CommandSetChoice, ToolsVariablePicksTheSet)
{
    auto runner = std::make_shared<RecordingProcessRunner>();
    const QByteArray old = qgetenv("ORVANE_TOOLS");
    // The views ask chosenCommandSetName() which keyboard to name keys for: always
    // the set the executor runs.
    qputenv("ORVANE_TOOLS", "mac");
    EXPECT_EQ(makeCommandSet(runner)->name(), "mac");
    EXPECT_EQ(chosenCommandSetName(), "mac");
    qputenv("ORVANE_TOOLS", "linux");
    EXPECT_EQ(makeCommandSet(runner)->name(), "linux");
    EXPECT_EQ(chosenCommandSetName(), "linux");
    qputenv("ORVANE_TOOLS", "windows");
    {
        // An unknown value logs a warning and falls back to the same set as an empty choice. The
        // inner block ends the capture before the next case.
        test::ConsoleCapture console;
        EXPECT_EQ(makeCommandSet(runner)->name(), makeCommandSet(QString(), runner)->name());
        EXPECT_EQ(chosenCommandSetName(), makeCommandSet(runner)->name());
        EXPECT_TRUE(console.contains("Unknown ORVANE_TOOLS value 'windows'"));
    }
    qunsetenv("ORVANE_TOOLS");
#ifdef Q_OS_MACOS
    EXPECT_EQ(makeCommandSet(runner)->name(), "mac");
    EXPECT_EQ(chosenCommandSetName(), "mac");
#else
    EXPECT_EQ(makeCommandSet(runner)->name(), "linux");
    EXPECT_EQ(chosenCommandSetName(), "linux");
#endif
    // qgetenv returns empty text for an unset variable too, so an empty old value is removed again
    // rather than left behind as set but empty.
    qputenv("ORVANE_TOOLS", old);
    if (old.isEmpty())
        qunsetenv("ORVANE_TOOLS");
}

} // namespace
} // namespace orvane
