// When a phone that lost its desktop tries again, on a clock the test turns.
#include "services/reconnect_backoff.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvane;

namespace {

struct BackoffCase {
    const char *what;
    double jitter;               // the random draw for every wait
    std::vector<qint64> waitsMs; // from each failed try to the next, in order
};

class ReconnectBackoffTest : public ::testing::TestWithParam<BackoffCase> {};

TEST_P(ReconnectBackoffTest, WaitsDoubleUpToHalfAMinuteAndStayThere)
{
    qint64 clock = 1'000'000;
    ReconnectBackoff backoff([&] { return clock; }, [] { return GetParam().jitter; });
    EXPECT_EQ(backoff.nextTryAt(), clock) << "the first try is at once";
    for (qint64 expected : GetParam().waitsMs) {
        const qint64 due = backoff.nextTryAt();
        EXPECT_EQ(due - clock, expected) << "try " << backoff.tries();
        EXPECT_EQ(backoff.waitFor(due).count(), expected);
        clock = due; // the try happens, and fails
    }
    EXPECT_EQ(backoff.waitFor(clock - 5).count(), 0) << "a try that is overdue is due now";

    backoff.reset();
    EXPECT_EQ(backoff.nextTryAt(), clock) << "after the link came back, the next loss is tried at once";
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, ReconnectBackoffTest,
    ::testing::Values(BackoffCase{"middle", 0.5, {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}},
                      BackoffCase{"earliest", 0.0, {800, 1600, 3200, 6400, 12800, 24000, 24000}},
                      BackoffCase{"latest", 0.999999, {1199, 2399, 4799, 9599, 19199, 30000, 30000}}),
    [](const auto &param) { return std::string(param.param.what); });

TEST(ReconnectBackoff, KeepsTryingForHoursWithoutEverWaitingLonger)
{
    qint64 clock = 0;
    ReconnectBackoff backoff([&] { return clock; });
    for (int i = 0; i < 2000; ++i) {
        const qint64 due = backoff.nextTryAt();
        ASSERT_GE(due, clock);
        ASSERT_LE(due - clock, 30'000);
        clock = due;
    }
}

} // namespace
