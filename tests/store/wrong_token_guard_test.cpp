// The budget of wrong resume tokens, one per address, on a clock the test sets.
#include "store/wrong_token_guard.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

QString peer(int n) { return QStringLiteral("10.0.%1.%2").arg(n / 256).arg(n % 256); }

// Wrong tokens from `who` at `atMs`, each one checked first as the store does, until it
// is refused or `count` were compared. Returns how many were compared.
int guess(WrongTokenGuard &guard, const QString &who, int count, qint64 atMs)
{
    int compared = 0;
    for (; compared < count && !guard.refuses(who, atMs); ++compared)
        guard.recordWrong(who, atMs);
    return compared;
}

constexpr int kBudget = WrongTokenGuard::kWrongPerMinuteFromOneAddress;

} // namespace

TEST(WrongTokenGuard, EachAddressSpendsOnlyItsOwnBudgetForAMinute)
{
    WrongTokenGuard guard;
    const qint64 t = 1'000'000;
    // Many addresses a few times each, far more than one budget in all: nobody is refused.
    for (int n = 0; n < 50; ++n)
        EXPECT_EQ(guess(guard, peer(n), kBudget - 1, t), kBudget - 1);
    for (int n = 0; n < 50; ++n)
        EXPECT_FALSE(guard.refuses(peer(n), t));

    // One address goes on: it is told once that its budget is spent, then refused.
    EXPECT_TRUE(guard.recordWrong(peer(0), t + 1000));
    EXPECT_TRUE(guard.refuses(peer(0), t + 1000));
    EXPECT_FALSE(guard.refuses(peer(1), t + 1000));
    EXPECT_FALSE(guard.refuses(peer(99), t + 1000));
    // Refused tries are not compared, so they do not make its wait longer.
    EXPECT_FALSE(guard.recordWrong(peer(0), t + 30'000));
    EXPECT_TRUE(guard.refuses(peer(0), t + 59'999));
    EXPECT_FALSE(guard.refuses(peer(0), t + 60'000)) << "nine of the ten are a minute old";
    EXPECT_EQ(guess(guard, peer(0), 50, t + 60'000), kBudget - 1);
    EXPECT_TRUE(guard.refuses(peer(0), t + 60'000));
}

TEST(WrongTokenGuard, AddressesFollowedAreBounded)
{
    // Wrong tokens from ever more addresses keep the table at its size; an address that
    // spent its budget is not the one forgotten.
    WrongTokenGuard guard;
    const qint64 t = 5'000'000;
    EXPECT_EQ(guess(guard, peer(0), kBudget, t), kBudget);
    for (int n = 1; n <= 3 * WrongTokenGuard::kMaxAddresses; ++n)
        guard.recordWrong(peer(n), t + n);
    EXPECT_TRUE(guard.refuses(peer(0), t + 50'000));
    EXPECT_EQ(guess(guard, peer(3 * WrongTokenGuard::kMaxAddresses), 50, t + 50'000), kBudget - 1)
        << "the newest address is still followed";
}
