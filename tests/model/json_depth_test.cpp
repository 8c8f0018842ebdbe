// parseJson: bounded nesting, counting only structure; the same values as
// Json::parse otherwise; wide objects in linear time.
#include "models/json.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <string>

using namespace orvane;

namespace {

// Builds JSON texts of a chosen nesting and hands them to parseJson, checking which are accepted
// and that accepted ones survive a dump and a second parse. The arrays and objects builders take
// the inner text as a parameter, so one can wrap the other to mix both kinds of nesting. A second
// table holds parseJson against Json::parse for the same text, and a last test times one very wide
// object. The keys builder supplies the numbered members for those wide texts.
std::string arrays(int depth, const std::string &inner = "1")
{
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

std::string objects(int depth, const std::string &inner = "1")
{
    // The opener is several characters long, so it is appended in a loop, while the closer is a
    // single repeated brace: objects(2) gives {"k":{"k":1}}.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"k":)";
    return text + inner + std::string(size_t(depth), '}');
}

struct DepthCase {
    const char *what;
    std::string text;
    bool accepted;
};

TEST(JsonDepth, NestingBeyondTheLimitIsMalformed)
{
    // The rows below spell out 128 and 129, so a changed limit has to stop the test here before
    // they mislead.
    ASSERT_EQ(kMaxJsonDepth, 128);
    const std::string brackets(200, '[');
    // Depth adds up along one path: objects(64, arrays(64)) reaches 128, arrays(65, objects(64))
    // reaches 129. In the siblings row the outer bracket adds 1 to each 127, so both paths end at
    // 128.
    const std::vector<DepthCase> cases = {
        {"arrays at the limit", arrays(128), true},
        {"arrays one past", arrays(129), false},
        {"objects at the limit", objects(128), true},
        {"objects one past", objects(129), false},
        {"mixed at the limit", objects(64, arrays(64)), true},
        {"mixed one past", arrays(65, objects(64)), false},
        {"far past, as an attacker sends it", R"({"type":)" + arrays(70000) + "}", false},
        {"siblings do not add up", "[" + arrays(127) + "," + arrays(127) + "]", true},
        {"brackets inside a string", R"([")" + brackets + R"("])", true},
        {"brackets inside a key", R"({")" + brackets + R"(":1})", true},
        {"an escaped quote keeps the string open", R"([" \")" + brackets + R"("])", true},
        {"an escaped backslash lets the quote close the string", R"(["\\",)" + arrays(127) + "]", true},
        {"structure after an escaped backslash counts", R"(["\\",)" + arrays(128) + "]", false},
        {"structure after a string counts", R"(["[",)" + arrays(128) + "]", false},
        {"at the limit but malformed", arrays(128) + "]", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parseJson(QByteArray::fromStdString(c.text));
        EXPECT_EQ(parsed.has_value(), c.accepted);
        EXPECT_EQ(parseJson(QString::fromStdString(c.text)).has_value(), c.accepted);
        if (parsed) {
            // What is accepted can be copied, written and read back like any value.
            const Json copy = *parsed;
            EXPECT_EQ(parseJson(dumpJson(copy)), copy);
        }
    }
}

std::string keys(int from, int to, const char *value)
{
    std::string text;
    // Writes no braces, so runs can be joined with commas: keys(0, 2, "1") gives "k0":1,"k1":1.
    // The inner parentheses make a std::string first; two bare literals could not be added.
    for (int i = from; i < to; ++i)
        text += (text.empty() ? "" : ",") + ("\"k" + std::to_string(i) + "\":") + value;
    return text;
}

TEST(JsonDepth, ValuesAreThoseOfJsonParse)
{
    const std::vector<std::string> texts = {
        "5",
        "-1",
        "1.5",
        "18446744073709551615",
        "1e400",
        R"("x")",
        "null",
        "true",
        "{}",
        "[]",
        R"([{}])",
        R"({"a":[],"b":{"c":null}})",
        // A repeated key keeps its first place and its last value, narrow or wide.
        R"({"a":1,"b":2,"a":3})",
        "{" + keys(0, 40, "1") + "," + keys(5, 6, "\"again\"") + "," + keys(30, 31, "[2]") + "}",
        "[{" + keys(0, 20, "{}") + "},{" + keys(0, 20, "[]") + "}]",
        // Malformed.
        "",
        "1 2",
        "[1 2]",
        R"({"a":1,})",
        R"({"a"})",
        R"({"a":})",
        R"(["\ud800"])",
        "[",
        "}",
        "{\"a\":1}}",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        // With exceptions switched off, malformed text comes back as a discarded value, which must
        // match an empty result from parseJson.
        const Json expected = Json::parse(text, nullptr, false);
        const auto parsed = parseJson(QByteArray::fromStdString(text));
        ASSERT_EQ(parsed.has_value(), !expected.is_discarded());
        if (parsed) {
            // Comparing the written text also catches a changed key order or a number that turned
            // from integer to floating point.
            EXPECT_EQ(parsed->dump(), expected.dump());
        }
    }
}

// ordered_json alone looks each key up past every earlier one: 200,000 keys took minutes.
TEST(JsonDepth, WideObjectsParseInLinearTime)
{
    const std::string text = "{" + keys(0, 200000, "1") + "," + keys(7, 8, "2") + "}";
    QElapsedTimer clock;
    clock.start();
    const auto parsed = parseJson(QByteArray::fromStdString(text));
    const qint64 ms = clock.elapsed();
    ASSERT_TRUE(parsed);
    // The second k7 adds no member: the size stays 200000 and only its value becomes 2.
    EXPECT_EQ(parsed->size(), 200000u);
    EXPECT_EQ(parsed->at("k7"), 2);
    EXPECT_EQ(parsed->begin().key(), "k0");
    EXPECT_LT(ms, 10000) << "bounded, not quadratic";
}

} // namespace

// parseJsonSkipping leaves out every member of the skipped name, whatever its value
// and wherever it stands, and keeps everything else as parseJson does.
TEST(JsonDepth, SkippedMembersAreLeftOutWherever)
{
    struct Case {
        const char *text;
        const char *kept; // what parseJson of this gives; "" for malformed
    };
    const Case cases[] = {
        {R"({"a":1,"pic":"xxxx","b":2})", R"({"a":1,"b":2})"},
        {R"({"tile":{"actionConfig":{"ms":1,"pic":"xxxx"}}})", R"({"tile":{"actionConfig":{"ms":1}}})"},
        {R"({"pic":{"pic":[1,{"pic":2}],"x":3},"y":[{"pic":null,"z":4}]})", R"({"y":[{"z":4}]})"},
        {R"([{"pic":1},{"pic":[1,2,3]},"pic"])", R"([{},{},"pic"])"},
        {R"({"pic":"x","pic":"y","a":1})", R"({"a":1})"},
        {R"({"a":{"pic":1})", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseJsonSkipping(QByteArray(c.text), "pic");
        if (!*c.kept) {
            EXPECT_FALSE(parsed);
            continue;
        }
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, Json::parse(c.kept));
    }
    // The depth bound holds inside a skipped value too.
    EXPECT_FALSE(parseJsonSkipping(QByteArray::fromStdString("{\"pic\":" + arrays(kMaxJsonDepth + 1) + "}"), "pic"));
    EXPECT_TRUE(parseJsonSkipping(QByteArray::fromStdString("{\"pic\":" + arrays(kMaxJsonDepth - 1) + "}"), "pic"));
}
