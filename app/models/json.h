#pragma once
// JSON type and the tolerant field readers shared by every record decoder.
//
// Records decode leniently: an absent key or JSON null takes the default, but a
// value of the wrong JSON type fails the whole record with a DecodeError.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace orvane {

// ordered_json keeps keys in insertion order, which the stored document and
// the wire messages rely on.
using Json = nlohmann::ordered_json;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString toQString(const std::string &s);
std::string toStd(const QString &s);

namespace field {
// True when the key is absent or holds null.
bool isMissing(const Json &obj, const char *key);

QString requireText(const Json &obj, const char *key);
QString text(const Json &obj, const char *key, const QString &fallback);
std::optional<QString> optionalText(const Json &obj, const char *key);
qint64 integer(const Json &obj, const char *key, qint64 fallback);
bool boolean(const Json &obj, const char *key, bool fallback);
} // namespace field

// Wire reading: any JSON value converted to text (a number becomes its decimal
// text); absent or null gives the fallback.
QString anyToText(const Json &value);
QString textOf(const Json &obj, const char *key, const QString &fallback = {});
std::optional<QString> optionalTextOf(const Json &obj, const char *key);

// Arrays and objects nested deeper than this are malformed: far above any real
// document, and low enough that the recursive parts of nlohmann (copy, dump,
// compare) stay well inside the stack.
inline constexpr int kMaxJsonDepth = 128;

// Parses text into a JSON value; nullopt on malformed input (never throws).
// Everything read from the network or from stored files comes through here: nesting
// beyond kMaxJsonDepth is refused as malformed, and an object's keys are found in
// constant time however many it has.
std::optional<Json> parseJson(const QString &text);
std::optional<Json> parseJson(const QByteArray &utf8);
// The same, leaving out every member named `skippedKey` at any depth: its value is
// read past, never kept.
std::optional<Json> parseJsonSkipping(const QByteArray &utf8, std::string_view skippedKey);
QString dumpJson(const Json &value);

} // namespace orvane
