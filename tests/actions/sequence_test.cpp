// Delays and macros.
#include "executor_fixture.h"

#include "catalog/catalog.h"

#include <QElapsedTimer>

namespace orvane {
namespace {

using T = ActionType;

// One row of the delay table: the config given to the action, the least time in milliseconds it
// must take, and the message it must answer with. The waiting time and the number in the message
// are separate because a negative delay reports its value but does not wait.
struct DelayCase {
    const char *name;
    Json config;
    qint64 waits;
    QString message;
};

// googletest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const DelayCase &c, std::ostream *os) { *os << c.name; }

class Delay : public MacExecutorTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(Delay, WaitsWithoutBlockingTheLoop)
{
    const DelayCase &c = GetParam();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(T::delay, c.config), ok(c.message));
    const qint64 took = clock.elapsed();

    EXPECT_GE(took, c.waits);
    // The 900 ms of slack is less than the one-second default, so a zero or negative delay that
    // fell back to the default would fail here.
    EXPECT_LT(took, c.waits + 900);
    // Shorter waits may end before the first 20 ms tick, so they prove nothing about the loop.
    if (c.waits >= 250) {
        EXPECT_GE(ticks, 3) << "the event loop did not run while waiting";
    }
}

// A fraction is not rounded to 250 but falls back to 1000, while the text "250" counts as a
// number.
INSTANTIATE_TEST_SUITE_P(
    Durations, Delay,
    ::testing::Values(DelayCase{"absentIsOneSecond", Json::object(), 1000, "Delayed for 1000 ms"},
                      DelayCase{"unparsableIsOneSecond", {{"ms", "abc"}}, 1000, "Delayed for 1000 ms"},
                      DelayCase{"fractionIsNotWhole", {{"ms", 250.5}}, 1000, "Delayed for 1000 ms"},
                      DelayCase{"number", {{"ms", 250}}, 250, "Delayed for 250 ms"},
                      DelayCase{"text", {{"ms", "250"}}, 250, "Delayed for 250 ms"},
                      DelayCase{"zero", {{"ms", 0}}, 0, "Delayed for 0 ms"},
                      DelayCase{"negativeDoesNotWait", {{"ms", -40}}, 0, "Delayed for -40 ms"}),
    [](const auto &row) { return std::string(row.param.name); });

// Builds one entry of a macro's "actions" array.
Json step(const char *type, Json config = Json::object()) { return {{"type", type}, {"config", std::move(config)}}; }

TEST_F(MacExecutorTest, MacroRunsStepsInOrderAndCountsEveryEntry)
{
    const Json macro = {{"actions",
                         Json::array({step("openApp", {{"appName", "Notes"}}),
                                      42,
                                      "text",
                                      Json(nullptr),
                                      step("macro", {{"actions", Json::array({step("shell")})}}),
                                      step("shell", {{"command", "echo hi"}}),
                                      {{"config", {{"appName", "Mail"}}}}})}};
    // The count is the length of the array, although three of the seven entries run.
    EXPECT_EQ(run(T::macro, macro), ok("Ran 7 actions"));
    // Entries that are not maps and nested macros are skipped; a step without a type opens an app.
    EXPECT_EQ(runner->calls(),
              QList<RecordedCall>({call("open", {"-a", "Notes"}), call("/bin/zsh", {"-c", "--", "echo hi"}),
                                   call("open", {"-a", "Mail"})}));
    // Permission is asked per step that runs, in order. Neither the outer macro nor the shell step
    // inside the nested one shows up here.
    EXPECT_EQ(gateAsked, QList<ActionType>({T::openApp, T::shell, T::openApp}));
}

TEST_F(MacExecutorTest, MacroStopsAtTheFirstFailingStep)
{
    // Makes opening this one app exit with 1 and no output, so the message comes from the openApp
    // action itself.
    runner->answer(QStringLiteral("open"), {"-a", "Broken"}, {1, {}, {}});
    const Json macro = {{"actions",
                         Json::array({step("openApp", {{"appName", "Notes"}}), step("openApp", {{"appName", "Broken"}}),
                                      step("openApp", {{"appName", "Never"}})})}};
    // Steps are numbered from 1, and the third app is absent from the calls below.
    EXPECT_EQ(run(T::macro, macro), bad("Step 2 failed: Couldn’t open Broken"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("open", {"-a", "Notes"}), call("open", {"-a", "Broken"})}));
}

TEST_F(MacExecutorTest, MacroStepOfADeniedCategoryFailsWithoutRunning)
{
    denied.insert(T::shell);
    const Json macro = {{"actions", Json::array({step("shell", {{"command", "echo hi"}}), step("openApp")})}};
    EXPECT_EQ(run(T::macro, macro), bad("Step 1 failed: Permission denied for " + actionDef(T::shell).label));
    // The line above takes the label from the same table as the code under test, so the actual
    // wording is pinned here.
    EXPECT_EQ(actionDef(T::shell).label, "Shell command");
    EXPECT_TRUE(runner->calls().isEmpty());
}

TEST_F(MacExecutorTest, MacroStepsUseTheirOwnResultRules)
{
    // A failing step's own message is carried, including the catch-all error text.
    runner->setStartError(QStringLiteral("osascript"), QStringLiteral("Permission denied"));
    // The delay succeeds and still counts, which makes volumeUp step 2.
    const Json macro = {{"actions", Json::array({step("delay", {{"ms", 0}}), step("volumeUp")})}};
    EXPECT_EQ(run(T::macro, macro), bad("Step 2 failed: Execution error: Permission denied"));
}

TEST_F(MacExecutorTest, EmptyOrMalformedMacros)
{
    EXPECT_EQ(run(T::macro), ok("Macro finished (no actions)"));
    EXPECT_EQ(run(T::macro, {{"actions", Json::array()}}), ok("Macro finished (no actions)"));
    // The array is not empty, so this is a run of two skipped entries and not the "no actions"
    // answer.
    EXPECT_EQ(run(T::macro, {{"actions", Json::array({1, 2})}}), ok("Ran 2 actions"));
    // "Execution error: " is 17 characters long; the detail after it is left open.
    EXPECT_EQ(run(T::macro, {{"actions", "openApp"}}).message.left(17), "Execution error: ");
    // A map with a malformed config is an error, not a skipped entry. The message has no "Step 1
    // failed" in front, unlike a step that ran and failed.
    EXPECT_EQ(run(T::macro, {{"actions", Json::array({{{"type", "shell"}, {"config", "echo"}}})}}).message.left(17),
              "Execution error: ");
    EXPECT_TRUE(runner->calls().isEmpty());
}

TEST_F(MacExecutorTest, MacroStepsWaitForEachOther)
{
    const Json macro = {{"actions", Json::array({step("delay", {{"ms", 150}}), step("delay", {{"ms", 150}})})}};
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(T::macro, macro), ok("Ran 2 actions"));
    // 150 + 150 ms in sequence; steps started together would be done after about 150.
    EXPECT_GE(clock.elapsed(), 300);
}

} // namespace
} // namespace orvane
