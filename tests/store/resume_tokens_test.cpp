// The desktop's resume tokens: one use each, rotation, expiry, and what is stored.
#include "store/resume_tokens.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Milliseconds in a day, 86,400,000. The 64-bit type matters below: 30 * kDay is 2,592,000,000,
// more than a 32-bit int holds.
constexpr qint64 kDay = 24 * 3600 * 1000LL;

TEST(ResumeTokens, ATokenIsRandomAndUrlSafe)
{
    const QString a = ResumeTokens::makeToken();
    // Each base64 character carries six bits, so 256 bits need 42.67 characters, rounded up to 43;
    // padding would make it 44.
    EXPECT_EQ(a.size(), 43) << "32 bytes in base64url without padding";
    EXPECT_NE(a, ResumeTokens::makeToken());
    for (QChar c : a)
        EXPECT_TRUE(c.isLetterOrNumber() || c == '-' || c == '_') << a.toStdString();
}

TEST(ResumeTokens, EachResumeHandsOutTheNextAndTheOldOneDiesOnceTheNextIsHeld)
{
    ResumeTokens tokens;
    const QString first = tokens.issue("dev_a", 0);
    // A second device is present so that resume has to find the owner from the token alone.
    tokens.issue("dev_b", 0);

    auto resumed = tokens.resume(first, 1000);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->deviceId, "dev_a");
    const QString second = resumed->token;
    EXPECT_NE(second, first);

    // The answer with `second` may be lost with the link: `first` still works once more…
    auto again = tokens.resume(first, 2000);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->deviceId, "dev_a");
    // Resuming with `first` again replaced `second` by `third`, so at most two tokens work for the
    // device: `first` and the latest successor.
    EXPECT_FALSE(tokens.resume(second, 2000)) << "only the newest token handed out stands beside the old one";
    const QString third = again->token;

    // …until the phone speaks with `third` on the resumed link: then only `third` works.
    EXPECT_TRUE(tokens.confirm("dev_a"));
    // The first confirm already dropped the old token, so a repeat has nothing to change and
    // returns false.
    EXPECT_FALSE(tokens.confirm("dev_a"));
    EXPECT_FALSE(tokens.resume(first, 3000));
    auto fourth = tokens.resume(third, 3000);
    ASSERT_TRUE(fourth);

    // Resuming with the newest token spends the one before it too.
    EXPECT_TRUE(tokens.resume(fourth->token, 4000));
    // No confirm came in between: presenting `fourth` itself proves that the phone held it, which
    // is enough to end `third`.
    EXPECT_FALSE(tokens.resume(third, 4000));
}

TEST(ResumeTokens, UnknownForgottenAndLongUnusedTokensAreRefused)
{
    ResumeTokens tokens;
    const QString kept = tokens.issue("dev_kept", 0);
    const QString forgotten = tokens.issue("dev_gone", 0);
    const QString replaced = tokens.issue("dev_replaced", 0);
    // Issuing again for the same device overwrites its entry, so the token in `replaced` no longer
    // matches anything.
    tokens.issue("dev_replaced", 0); // paired again with a code

    EXPECT_FALSE(tokens.resume(ResumeTokens::makeToken(), 0));
    EXPECT_FALSE(tokens.resume(QString(), 0));
    EXPECT_FALSE(tokens.resume(replaced, 0));
    EXPECT_TRUE(tokens.forget("dev_gone"));
    EXPECT_FALSE(tokens.resume(forgotten, 0));

    // True because something was dropped: dev_replaced still had an entry, while dev_gone was
    // already forgotten.
    EXPECT_TRUE(tokens.keepOnly({"dev_kept"}));
    EXPECT_FALSE(tokens.contains("dev_replaced"));

    // A successful resume also moves the time of last use to day 29. The next check is therefore
    // at day 59 plus 1 ms, just past 30 days since that use, not since the issue at 0.
    auto used = tokens.resume(kept, 29 * kDay);
    ASSERT_TRUE(used) << "29 days unused still works";
    EXPECT_FALSE(tokens.resume(used->token, 29 * kDay + 30 * kDay + 1)) << "30 days unused does not";
    // The refusal for age removed the entry as well.
    EXPECT_FALSE(tokens.contains("dev_kept"));
}

TEST(ResumeTokens, OnlyHashesAreStoredAndTheyComeBack)
{
    ResumeTokens tokens;
    const QString token = tokens.issue("dev_a", 5);
    const auto next = tokens.resume(token, 6);
    ASSERT_TRUE(next);
    // Dumped while the resume is unconfirmed, the state in which both the old and the next token
    // must survive a restart.
    const std::string stored = tokens.toJson().dump();
    EXPECT_EQ(stored.find(token.toStdString()), std::string::npos);
    EXPECT_EQ(stored.find(next->token.toStdString()), std::string::npos);

    ResumeTokens loaded = ResumeTokens::fromJson(Json::parse(stored));
    EXPECT_TRUE(loaded.resume(token, 7)) << "the token before the unconfirmed next one";
    // Loaded afresh because the resume above changed `loaded`: it handed out a new successor in
    // place of `next`.
    ResumeTokens loadedAgain = ResumeTokens::fromJson(Json::parse(stored));
    EXPECT_TRUE(loadedAgain.resume(next->token, 7));
}

TEST(ResumeTokens, StoredEntriesThatDoNotDecodeAreSkipped)
{
    const std::string hash(64, 'a');
    // Each bad entry breaks one thing, while dev_ok shows that nextHash may be absent.
    const Json stored = {
        {"dev_ok", {{"hash", hash}, {"usedAt", 1}}},
        {"dev_short_hash", {{"hash", "abcd"}, {"usedAt", 1}}},
        {"dev_not_hex", {{"hash", std::string(64, 'z')}, {"usedAt", 1}}},
        {"dev_no_time", {{"hash", hash}}},
        {"dev_time_text", {{"hash", hash}, {"usedAt", "1"}}},
        {"dev_bad_next", {{"hash", hash}, {"nextHash", 5}, {"usedAt", 1}}},
        {"dev_list", Json::array()},
    };
    const ResumeTokens tokens = ResumeTokens::fromJson(stored);
    EXPECT_TRUE(tokens.contains("dev_ok"));
    for (const char *bad :
         {"dev_short_hash", "dev_not_hex", "dev_no_time", "dev_time_text", "dev_bad_next", "dev_list"})
        EXPECT_FALSE(tokens.contains(bad)) << bad;
    // A bad entry is skipped, but a top level that is not an object fails the whole load.
    EXPECT_THROW(ResumeTokens::fromJson(Json::array()), DecodeError);

    Json many = Json::object();
    for (int i = 0; i < 5000; ++i)
        many["dev_" + std::to_string(i)] = {{"hash", hash}, {"usedAt", 1}};
    EXPECT_EQ(ResumeTokens::fromJson(many).toJson().size(), size_t(ResumeTokens::kMaxDevices));
}

} // namespace

TEST(ResumeTokens, EachTokenRemembersWhetherItWasHandedOutOverTls)
{
    ResumeTokens tokens;
    const QString plain = tokens.issue("dev_plain", 1000);
    const QString secure = tokens.issue("dev_tls", 1000, true);
    EXPECT_EQ(tokens.issuedOverTls(plain, 2000), false);
    EXPECT_EQ(tokens.issuedOverTls(secure, 2000), true);
    EXPECT_EQ(tokens.issuedOverTls("unknown", 2000), std::nullopt);

    // The next token is as its own hand-out was; the current one keeps its note until
    // the phone shows it holds the next.
    const auto upgraded = tokens.resume(plain, 3000, /*overTls=*/true);
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(tokens.issuedOverTls(plain, 3000), false);
    EXPECT_EQ(tokens.issuedOverTls(upgraded->token, 3000), true);
    ASSERT_TRUE(tokens.confirm("dev_plain"));
    EXPECT_EQ(tokens.issuedOverTls(upgraded->token, 3000), true);
    EXPECT_EQ(tokens.issuedOverTls(plain, 3000), std::nullopt);

    // Kept across a save, and a note that does not read as false counts as TLS.
    ResumeTokens reloaded = ResumeTokens::fromJson(tokens.toJson());
    EXPECT_EQ(reloaded.issuedOverTls(upgraded->token, 3000), true);
    EXPECT_EQ(reloaded.issuedOverTls(secure, 3000), true);
    Json stored = tokens.toJson();
    stored["dev_tls"]["tls"] = "yes";
    stored["dev_plain"]["tls"] = false;
    ResumeTokens damaged = ResumeTokens::fromJson(stored);
    EXPECT_EQ(damaged.issuedOverTls(secure, 3000), true);
    EXPECT_EQ(damaged.issuedOverTls(upgraded->token, 3000), false);

    // Unused for too long, it is not known at all.
    const qint64 later = 3000 + ResumeTokens::kUnusedLifetime.count() + 1;
    EXPECT_EQ(tokens.issuedOverTls(secure, later), std::nullopt);
}
