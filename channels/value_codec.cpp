/*
 * Converts a QVariant to tagged bytes and back with two recursive walks that mirror each other.
 * write emits a tag followed by a number, a counted blob or a counted run of children, and Reader
 * consumes the same layout. Both use one stream version and one depth limit, so a change to either
 * side needs its counterpart in the other. encodeValue discards partial output on failure, and
 * decodeValue rejects input with bytes left over.
 */
#include "channels/value_codec.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <limits>

namespace orvane::channels {

namespace {

// One tag byte before every value; sizes are 32-bit counts.
enum Tag : quint8 {
    // These numbers go into the bytes themselves, so write and Reader::read must agree on them.
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    Bytes = 8,
    List = 12,
    Map = 13,
};

// Deeper nesting than any real call needs; keeps a hostile value from exhausting the stack.
constexpr int maxDepth = 64;

// Writes a count and the bare bytes, without a tag, which the caller has to write first. The text
// "hi" becomes tag 7, count 2 in four bytes, then the two letters.
void writeBlob(QDataStream &out, const QByteArray &data)
{
    out << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
}

bool writeInteger(QDataStream &out, qint64 v)
{
    // Both limits are inclusive: 2147483647 takes a tag and four bytes, 2147483648 a tag and
    // eight.
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        out << quint8(Int32) << qint32(v);
    else
        out << quint8(Int64) << v;
    return true;
}

bool write(QDataStream &out, const QVariant &value, int depth, QString &error)
{
    // The outermost value has depth 0, so a value 64 levels below it passes and one at 65 fails.
    // Reader::read draws the line at the same place, so what encodes is not refused for its depth.
    if (depth > maxDepth) {
        error = QStringLiteral("value nested too deeply");
        return false;
    }
    if (!value.isValid()) {
        out << quint8(Null);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Nullptr: out << quint8(Null); return true;
    case QMetaType::Bool: out << quint8(value.toBool() ? True : False); return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return writeInteger(out, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Tested before the cast, because 9223372036854775808 would otherwise turn into a negative
        // number.
        if (v > qulonglong(std::numeric_limits<qint64>::max())) {
            error = QStringLiteral("integer out of the signed 64-bit range");
            return false;
        }
        return writeInteger(out, qint64(v));
    }
    case QMetaType::Double:
    case QMetaType::Float: out << quint8(Float64) << value.toDouble(); return true;
    case QMetaType::QString:
        out << quint8(String);
        // The count is in UTF-8 bytes, not characters: "é" counts as 2.
        writeBlob(out, value.toString().toUtf8());
        return true;
    case QMetaType::QByteArray:
        out << quint8(Bytes);
        writeBlob(out, value.toByteArray());
        return true;
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        out << quint8(List) << quint32(list.size());
        for (const QVariant &item : list)
            if (!write(out, item, depth + 1, error))
                return false;
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // Passing through QVariantMap sorts the keys, so a hash is written in key order rather
        // than in its own unspecified order.
        const QVariantMap map = value.toMap();
        out << quint8(Map) << quint32(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Keys carry a String tag because the reader fetches them with the general read and
            // then checks their type.
            out << quint8(String);
            writeBlob(out, it.key().toUtf8());
            if (!write(out, it.value(), depth + 1, error))
                return false;
        }
        return true;
    }
    default:
        error = QStringLiteral("unsupported value type %1").arg(QString::fromLatin1(value.typeName()));
        return false;
    }
}

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_in(bytes) { m_in.setVersion(QDataStream::Qt_6_4); }

    bool atEnd() const { return m_in.atEnd(); }

    // An empty optional means malformed input, while an optional holding an invalid QVariant is a
    // decoded null; callers must keep the two apart.
    std::optional<QVariant> read(int depth)
    {
        if (depth > maxDepth)
            return std::nullopt;
        quint8 tag = 0;
        m_in >> tag;
        if (m_in.status() != QDataStream::Ok)
            return std::nullopt;
        switch (tag) {
        case Null: return QVariant();
        case True: return QVariant(true);
        case False: return QVariant(false);
        case Int32: {
            qint32 v = 0;
            m_in >> v;
            // A short read puts the stream in an error state and leaves no usable number, so the
            // status is checked before v is returned.
            return ok() ? std::optional(QVariant(int(v))) : std::nullopt;
        }
        case Int64: {
            qint64 v = 0;
            m_in >> v;
            return ok() ? std::optional(QVariant(qlonglong(v))) : std::nullopt;
        }
        case Float64: {
            double v = 0;
            m_in >> v;
            return ok() ? std::optional(QVariant(v)) : std::nullopt;
        }
        case String: {
            auto blob = readBlob();
            return blob ? std::optional(QVariant(QString::fromUtf8(*blob))) : std::nullopt;
        }
        case Bytes: {
            auto blob = readBlob();
            return blob ? std::optional(QVariant(*blob)) : std::nullopt;
        }
        case List: {
            auto count = readCount();
            if (!count)
                return std::nullopt;
            QVariantList list;
            for (quint32 i = 0; i < *count; ++i) {
                auto item = read(depth + 1);
                if (!item)
                    return std::nullopt;
                list.append(*item);
            }
            return QVariant(list);
        }
        case Map: {
            auto count = readCount();
            if (!count)
                return std::nullopt;
            QVariantMap map;
            for (quint32 i = 0; i < *count; ++i) {
                auto key = read(depth + 1);
                // Text is the one key type accepted; an integer key makes the whole value fail.
                if (!key || key->typeId() != QMetaType::QString)
                    return std::nullopt;
                auto item = read(depth + 1);
                if (!item)
                    return std::nullopt;
                // If a key occurs twice, the later entry replaces the earlier one.
                map.insert(key->toString(), *item);
            }
            return QVariant(map);
        }
        default: return std::nullopt;
        }
    }

private:
    bool ok() const { return m_in.status() == QDataStream::Ok; }

    // A count can never exceed the bytes left (every element takes at least one).
    std::optional<quint32> readCount()
    {
        quint32 n = 0;
        m_in >> n;
        // With 6 bytes left, a count of 6 passes and 7 fails. The check precedes any allocation or
        // loop, so a huge count in a short input costs nothing. For maps it is a loose bound, as
        // each entry needs a key and a value; reading then fails when the bytes run out.
        if (!ok() || n > quint64(m_in.device()->bytesAvailable()))
            return std::nullopt;
        return n;
    }

    std::optional<QByteArray> readBlob()
    {
        auto n = readCount();
        if (!n)
            return std::nullopt;
        // Left unfilled because the read below overwrites it all, and a short read returns nothing
        // instead of the buffer.
        QByteArray data(qsizetype(*n), Qt::Uninitialized);
        if (m_in.readRawData(data.data(), int(*n)) != int(*n))
            return std::nullopt;
        return data;
    }

    QDataStream m_in;
};

} // namespace

EncodeResult encodeValue(const QVariant &value)
{
    EncodeResult result;
    QDataStream out(&result.bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // A failure deep inside a list leaves the earlier items already written, so the partial bytes
    // are cleared and only the error remains.
    if (!write(out, value, 0, result.error))
        result.bytes.clear();
    return result;
}

std::optional<QVariant> decodeValue(const QByteArray &bytes)
{
    Reader reader(bytes);
    auto value = reader.read(0);
    // One value must use up the input: the single byte 1 decodes as true, but the bytes 1 1 are
    // refused. Empty input fails at the tag.
    if (!value || !reader.atEnd())
        return std::nullopt;
    return value;
}

} // namespace orvane::channels
