#pragma once
// The value codec of the method channels: turns a channel value into bytes and
// back, so that caller and handler never share a value.
//
// Encodable: null (an invalid QVariant or nullptr), bool, integers that fit in 64
// signed bits, double (and float), QString, QByteArray, QVariantList (and
// QStringList), and maps with text keys (QVariantMap, QVariantHash). Integers that
// fit in 32 bits decode as int, larger ones as qlonglong; maps decode as
// QVariantMap, lists as QVariantList.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace orvane::channels {

struct EncodeResult {
    QByteArray bytes;
    QString error; // empty on success: names the first value the codec cannot carry
    bool ok() const { return error.isEmpty(); }
};

EncodeResult encodeValue(const QVariant &value);

// The decoded value, or nothing when the bytes are not a whole, well-formed value.
std::optional<QVariant> decodeValue(const QByteArray &bytes);

} // namespace orvane::channels
