#include "ui/common/desktop_words.h"

namespace orvane::ui {

QString DesktopWords::screen() const
{
    return mac ? QStringLiteral("Mac screen") : called + QStringLiteral("\u2019s screen");
}

DesktopWords desktopWords(const std::optional<QString> &os, const QString &name)
{
    if (os && os->compare(QStringLiteral("mac"), Qt::CaseInsensitive) == 0)
        return {true, QStringLiteral("Mac"), QStringLiteral("Mac")};
    const QString trimmed = name.trimmed();
    // Names a phone makes up before it heard a real one say nothing about the desktop.
    const bool placeholder = trimmed.isEmpty() || trimmed == QLatin1String("Mac") || trimmed == QLatin1String("My Mac");
    return {false, QStringLiteral("computer"), placeholder ? QStringLiteral("the computer") : trimmed};
}

} // namespace orvane::ui
