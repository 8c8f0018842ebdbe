#include "models/json.h"

#include <QHash>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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
// Builds the value from nlohmann's (iterative) SAX events, with two bounds its own
// DOM parser lacks:
//  - nesting: an array or object opened below kMaxJsonDepth stops the parse. The
//    parse itself is iterative, but copying, dumping and comparing a value recurse
//    once per level, so a deep value would overflow the stack wherever it went.
//  - wide objects: ordered_json looks a key up by walking every key before it, which
//    makes a single object of n keys cost n²/2 comparisons (one 1 MB frame of short
//    keys took 23 s). Keys are appended here instead, found through a hash index
//    once an object is wide. A repeated key keeps its first place and its last
//    value, as Json::parse does.
class BoundedBuilder {
public:
    // `skippedKey`: members of that name are left out, wherever they are (empty: none).
    explicit BoundedBuilder(Json &root, std::string_view skippedKey = {}) : m_root(root), m_skippedKey(skippedKey) {}

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(Json::number_float_t value, const std::string &) { return put(value) != nullptr; }
    bool string(std::string &value) { return put(std::move(value)) != nullptr; }
    bool binary(Json::binary_t &) { return false; } // not a JSON text event
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

    bool key(std::string &name)
    {
        Open &top = m_open.back();
        if (!m_skippedKey.empty() && m_sinkDepth == 0 && name == m_skippedKey) {
            m_sink = nullptr;
            m_slot = &m_sink; // the value lands here and is dropped with the next
            return true;
        }
        auto &entries = static_cast<Entries &>(top.value->get_ref<Json::object_t &>());
        if (Json *existing = top.findOrIndex(entries, name)) {
            m_slot = existing;
            return true;
        }
        entries.emplace_back(std::move(name), nullptr);
        m_slot = &entries.back().second;
        return true;
    }

private:
    using Entries = Json::object_t::Container;
    // Up to this many keys an object is searched in place: cheaper than hashing.
    static constexpr std::size_t kLinearKeys = 16;

    struct Open {
        Json *value;
        // Positions (+1, 0 = free) of the keys of a wide object, open addressing;
        // the keys themselves stay in the object.
        std::vector<std::uint32_t> index;

        // The member of that name, or null when it is new; a new name is indexed at
        // the position it is about to take.
        Json *findOrIndex(Entries &entries, const std::string &name)
        {
            if (entries.size() < kLinearKeys) {
                for (auto &entry : entries)
                    if (entry.first == name)
                        return &entry.second;
                return nullptr;
            }
            if (2 * (entries.size() + 1) > index.size())
                rebuild(entries, std::max<std::size_t>(64, 4 * entries.size()));
            std::uint32_t &slot = slotFor(entries, name);
            if (slot)
                return &entries[slot - 1].second;
            slot = std::uint32_t(entries.size() + 1);
            return nullptr;
        }

        std::uint32_t &slotFor(const Entries &entries, const std::string &name)
        {
            const std::size_t mask = index.size() - 1;
            // Qt's hash is seeded per process: keys cannot be chosen to collide.
            const std::size_t hash = qHash(QByteArrayView(name.data(), qsizetype(name.size())),
                                           QHashSeed::globalSeed());
            for (std::size_t i = hash & mask;; i = (i + 1) & mask)
                if (!index[i] || entries[index[i] - 1].first == name)
                    return index[i];
        }

        void rebuild(const Entries &entries, std::size_t atLeast)
        {
            std::size_t size = 1;
            while (size < atLeast)
                size *= 2;
            index.assign(size, 0);
            for (std::size_t i = 0; i < entries.size(); ++i)
                slotFor(entries, entries[i].first) = std::uint32_t(i + 1);
        }
    };

    // Places a value where the next one goes and returns it (null when misplaced).
    template<typename V>
    Json *put(V &&value)
    {
        if (m_open.empty()) {
            m_root = Json(std::forward<V>(value));
            return &m_root;
        }
        Json &parent = *m_open.back().value;
        if (parent.is_array()) {
            auto &items = parent.get_ref<Json::array_t &>();
            items.emplace_back(std::forward<V>(value));
            return &items.back();
        }
        if (!m_slot)
            return nullptr;
        *m_slot = Json(std::forward<V>(value));
        return std::exchange(m_slot, nullptr);
    }

    bool open(Json empty)
    {
        if (m_open.size() >= std::size_t(kMaxJsonDepth))
            return false;
        Json *value = put(std::move(empty));
        if (!value)
            return false;
        // Stays valid while open: its parent takes no other value until it closes.
        m_open.push_back(Open{value, {}});
        if (value == &m_sink)
            m_sinkDepth = m_open.size(); // what is inside a skipped value is not looked at
        return true;
    }

    bool close()
    {
        if (m_open.empty())
            return false;
        if (m_open.size() == m_sinkDepth) {
            m_sinkDepth = 0;
            m_sink = nullptr;
        }
        m_open.pop_back();
        return true;
    }

    Json &m_root;
    std::string_view m_skippedKey;
    Json m_sink;                 // the value of a skipped member, while it is read
    std::size_t m_sinkDepth = 0; // nesting at which a skipped object or list is open
    std::vector<Open> m_open;
    Json *m_slot = nullptr; // an object's member whose key came last
};
} // namespace

std::optional<Json> parseJson(const QByteArray &utf8)
{
    Json value;
    BoundedBuilder builder(value);
    if (!Json::sax_parse(utf8.constData(), utf8.constData() + utf8.size(), &builder))
        return std::nullopt;
    return value;
}

std::optional<Json> parseJson(const QString &text) { return parseJson(text.toUtf8()); }

std::optional<Json> parseJsonSkipping(const QByteArray &utf8, std::string_view skippedKey)
{
    Json value;
    BoundedBuilder builder(value, skippedKey);
    if (!Json::sax_parse(utf8.constData(), utf8.constData() + utf8.size(), &builder))
        return std::nullopt;
    return value;
}

QString dumpJson(const Json &value)
{
    // Invalid UTF-8 inside strings is replaced rather than thrown on.
    return toQString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace orvane
