#include "ui/app/env_asset.h"

#include <QFile>

namespace orvane::ui {

namespace {
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

std::optional<QString> loadEnvironmentAsset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue; // not a key=value line
        QString key = line.left(eq).trimmed();
        if (key.startsWith(QLatin1String("export ")))
            key = key.mid(7).trimmed();
        const QByteArray name = key.toUtf8();
        if (name.isEmpty() || qEnvironmentVariableIsSet(name.constData()))
            continue;
        qputenv(name.constData(), unquoted(line.mid(eq + 1).trimmed()).toUtf8());
    }
    return std::nullopt;
}

} // namespace orvane::ui
