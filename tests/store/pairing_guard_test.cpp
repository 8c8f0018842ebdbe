// The budgets of wrong pairing codes, per address and overall, on a clock the test sets.
#include "store/pairing_guard.h"

#include <gtest/gtest.h>

using namespace orvane;
using Refusal = PairingGuard::Refusal;

namespace {

QString peer(int n) { return QStringLiteral("127.0.0.%1").arg(n); }

// `count` wrong tries from `who` at `atMs`, each one checked first as the store does.
// Returns how many were taken (compared); stops at the first refusal.
int guess(PairingGuard &guard, const QString &who, int count, qint64 atMs, bool *retired = nullptr)
{
    int taken = 0;
    for (int i = 0; i < count && guard.refusal(who, atMs) == Refusal::none; ++i) {
        ++taken;
        const bool spent = guard.recordWrong(who, atMs);
        if (retired)
            *retired = spent;
        if (spent) {
            guard.newCode();
            break;
        }
    }
    return taken;
}

} // namespace

TEST(PairingGuard, OneAddressSpendsOnlyItsOwnShare)
{
    PairingGuard guard;
    const qint64 t = 1'000'000;
    EXPECT_EQ(guess(guard, peer(1), 50, t), PairingGuard::kWrongPerCodeFromOneAddress);
    EXPECT_EQ(guard.refusal(peer(1), t), Refusal::code);
    EXPECT_EQ(guard.refusal(peer(2), t), Refusal::none);

    // A new code gives it a second share, but its minute is then spent.
    guard.newCode();
    EXPECT_EQ(guess(guard, peer(1), 50, t + 1000), PairingGuard::kWrongPerMinuteFromOneAddress - 5);
    guard.newCode();
    EXPECT_EQ(guard.refusal(peer(1), t + 2000), Refusal::minute);
    EXPECT_EQ(guard.refusal(peer(2), t + 2000), Refusal::none);
    EXPECT_EQ(guard.refusal(peer(1), t + 59'999), Refusal::minute);
    EXPECT_EQ(guard.refusal(peer(1), t + 60'000), Refusal::none) << "the first five are a minute old";
}

TEST(PairingGuard, ManyAddressesTogetherHitTheOverallBudgets)
{
    // However many addresses guess, one code takes at most twenty wrong codes: the odds
    // of a hit within its life stay at 20 in 900,000 (about 2.2e-5).
    PairingGuard guard;
    const qint64 t = 5'000'000;
    int compared = 0;
    bool retired = false;
    for (int n = 1; n <= 100 && !retired; ++n)
        compared += guess(guard, peer(n), 100, t, &retired);
    EXPECT_TRUE(retired);
    EXPECT_EQ(compared, PairingGuard::kWrongPerCode);
    EXPECT_LE(double(compared) / 900'000.0, 2.3e-5);

    // Sixty in a minute from everyone, then nobody is compared until the minute passes.
    int total = compared;
    for (int n = 101; n <= 200; ++n)
        total += guess(guard, peer(n), 100, t + 1000);
    EXPECT_EQ(total, PairingGuard::kWrongPerMinute);
    EXPECT_EQ(guard.refusal(peer(201), t + 2000), Refusal::minute);
    EXPECT_EQ(guard.refusal(peer(201), t + 61'000), Refusal::none);
}

TEST(PairingGuard, CodesAreSixDigitsAndComparedWhole)
{
    for (int i = 0; i < 200; ++i) {
        const QString code = PairingGuard::makeCode();
        ASSERT_EQ(code.size(), 6);
        ASSERT_NE(code[0], QLatin1Char('0'));
    }
    EXPECT_TRUE(PairingGuard::sameCode("123456", "123456"));
    EXPECT_FALSE(PairingGuard::sameCode("123456", "123457"));
    EXPECT_FALSE(PairingGuard::sameCode("12345", "123456"));
    EXPECT_FALSE(PairingGuard::sameCode("", "123456"));
}
