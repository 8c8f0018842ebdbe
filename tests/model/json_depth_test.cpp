// parseJson bounds how deeply arrays and objects nest, counting only structure.
#include "models/json.h"

#include <gtest/gtest.h>
#include <string>

using namespace orvane;

namespace {

std::string arrays(int depth, const std::string &inner = "1")
{
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

std::string objects(int depth, const std::string &inner = "1")
{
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
    ASSERT_EQ(kMaxJsonDepth, 128);
    const std::string brackets(200, '[');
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

} // namespace
