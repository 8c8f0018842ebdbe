#include "ui/phone/deck/run_confirmation.h"

namespace orvane::ui {

QString confirmationQuestion(const QString &label, const QString &desktop)
{
    return QStringLiteral("Run \u201C%1\u201D on %2?").arg(label, desktop);
}

QString confirmationSentence(const QString &label, const QString &desktop)
{
    return QStringLiteral("Run \u201C<b>%1</b>\u201D on %2?").arg(label.toHtmlEscaped(), desktop.toHtmlEscaped());
}

bool confirmationShowsCommand(const QString &actionType) { return actionType == QLatin1String("shell"); }

} // namespace orvane::ui
