#include "services/actions/action_steps.h"

namespace orvane {

QString appleScriptString(const QString &text)
{
    QString escaped = text;
    // Backslashes must be doubled before quotes are escaped. In the other order, the backslash
    // added before a quote would itself be doubled and the quote would end the literal early. The
    // text a"b\c becomes "a\"b\\c", outer quotes included.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace orvane
