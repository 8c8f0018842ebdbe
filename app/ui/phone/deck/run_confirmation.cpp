#include "ui/phone/deck/run_confirmation.h"

namespace orvane::ui {

QString confirmationSentence(const QString &label)
{
    return QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral("</b> is marked as requiring confirmation.");
}

bool confirmationShowsCommand(const QString &actionType) { return actionType == QLatin1String("shell"); }

} // namespace orvane::ui
