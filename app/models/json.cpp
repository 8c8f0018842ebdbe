#include "models/json.h"

namespace orvane {

QString toQString(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string toStd(const QString &s) { return s.toStdString(); }

namespace {
[[noreturn]] void wrongType(const char *key, const char *expected, const Json &v)
{
    throw DecodeError(std::string("\"") + key + "\" must be " + expected + ", got " + v.type_name());
}
const Json *find(const Json &obj, const char *key)
{
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return nullptr;
    return &*it;
}
} // namespace

namespace field {
bool isMissing(const Json &obj, const char *key) { return find(obj, key) == nullptr; }

QString requireText(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    if (!v)
        throw DecodeError(std::string("missing required field \"") + key + "\"");
    if (!v->is_string())
        wrongType(key, "a text", *v);
    return toQString(v->get_ref<const std::string &>());
}

QString text(const Json &obj, const char *key, const QString &fallback)
{
    auto v = optionalText(obj, key);
    return v ? *v : fallback;
}

std::optional<QString> optionalText(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        wrongType(key, "a text", *v);
    return toQString(v->get_ref<const std::string &>());
}

qint64 integer(const Json &obj, const char *key, qint64 fallback)
{
    const Json *v = find(obj, key);
    if (!v)
        return fallback;
    // A fraction (even 2.0) is not an integer.
    if (!v->is_number_integer())
        wrongType(key, "an integer", *v);
    return v->get<qint64>();
}

bool boolean(const Json &obj, const char *key, bool fallback)
{
    const Json *v = find(obj, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        wrongType(key, "a boolean", *v);
    return v->get<bool>();
}
} // namespace field

QString anyToText(const Json &value)
{
    if (value.is_string())
        return toQString(value.get_ref<const std::string &>());
    return toQString(value.dump());
}

QString textOf(const Json &obj, const char *key, const QString &fallback)
{
    const Json *v = find(obj, key);
    return v ? anyToText(*v) : fallback;
}

std::optional<QString> optionalTextOf(const Json &obj, const char *key)
{
    const Json *v = find(obj, key);
    if (!v)
        return std::nullopt;
    return anyToText(*v);
}

namespace {
// True when the text opens more than maxDepth arrays/objects at once. A linear
// scan, so that nothing recurses per level: brackets inside strings do not count.
bool nestsDeeperThan(const QByteArray &utf8, int maxDepth)
{
    const char *p = utf8.constData();
    const qsizetype n = utf8.size();
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped byte is never structure ("\"" stays in the string)
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth; // unbalanced text is the parser's to refuse
        }
    }
    return false;
}
} // namespace

std::optional<Json> parseJson(const QByteArray &utf8)
{
    // nlohmann parses iteratively but copies and dumps recursively: refuse deep
    // input before a value exists rather than limit every later use.
    if (nestsDeeperThan(utf8, kMaxJsonDepth))
        return std::nullopt;
    Json j = Json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

std::optional<Json> parseJson(const QString &text) { return parseJson(text.toUtf8()); }

QString dumpJson(const Json &value)
{
    // Invalid UTF-8 inside strings is replaced rather than thrown on.
    return toQString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace orvane
