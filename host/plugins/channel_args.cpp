/*
 * Reads typed values out of a channel argument by key. Each public reader fetches the raw value
 * through one shared lookup, checks its stored type and only then converts. The check comes first
 * because QVariant converts freely: the text "5" would otherwise pass as the integer 5.
 */
#include "host/plugins/channel_args.h"

#include <QVariantMap>

namespace orvane::host::args {

namespace {

std::optional<QVariant> value(const QVariant &argument, const QString &key)
{
    if (argument.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = argument.toMap();
    const auto it = map.constFind(key);
    // An absent key stops here; a key holding null goes on and fails the caller's type check.
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

bool isInteger(const QVariant &v)
{
    // Covers the 32-bit and 64-bit types, signed or not.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

} // namespace

std::optional<qint64> integer(const QVariant &argument, const QString &key)
{
    const auto v = value(argument, key);
    if (!v || !isInteger(*v))
        return std::nullopt;
    return v->toLongLong();
}

std::optional<double> number(const QVariant &argument, const QString &key)
{
    const auto v = value(argument, key);
    // An integer 3 is read as 3.0, but integer() does not accept a stored 3.0.
    if (!v || !(isInteger(*v) || v->typeId() == QMetaType::Double))
        return std::nullopt;
    return v->toDouble();
}

std::optional<QString> text(const QVariant &argument, const QString &key)
{
    const auto v = value(argument, key);
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return v->toString();
}

std::optional<bool> boolean(const QVariant &argument, const QString &key)
{
    const auto v = value(argument, key);
    if (!v || v->typeId() != QMetaType::Bool)
        return std::nullopt;
    return v->toBool();
}

std::optional<QVariantList> list(const QVariant &argument, const QString &key)
{
    const auto v = value(argument, key);
    if (!v || v->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return v->toList();
}

} // namespace orvane::host::args
