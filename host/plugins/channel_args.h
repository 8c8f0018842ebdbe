#pragma once
// Readers for channel arguments. An argument that is not a map, an absent key or a
// value of the wrong type all give nothing, and the caller takes its default.
#include <QString>
#include <QVariant>
#include <optional>

namespace orvane::host::args {

std::optional<qint64> integer(const QVariant &argument, const QString &key);
// Integers count as numbers too.
std::optional<double> number(const QVariant &argument, const QString &key);
std::optional<QString> text(const QVariant &argument, const QString &key);
std::optional<bool> boolean(const QVariant &argument, const QString &key);
std::optional<QVariantList> list(const QVariant &argument, const QString &key);

} // namespace orvane::host::args
