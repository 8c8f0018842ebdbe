/*
 * Builds the status lines about where phones connect and which are paired, returning them as
 * strings without printing or keeping state. Phone names pass through a filter that bounds their
 * length and replaces unprintable characters before they join the line.
 */
#include "terminal_guide_lines.h"

namespace orvane {

namespace {

constexpr qsizetype kNamesShown = 5;
constexpr qsizetype kNameLength = 40;

// Names come from the phones: no control character reaches the terminal, and no
// name or list of names floods it.
QString printableName(const QString &name)
{
    // Works on whole code points, so the cut at 40 never splits a surrogate pair.
    QList<char32_t> kept;
    for (const char32_t c : name.toUcs4()) {
        if (kept.size() == kNameLength)
            break;
        // Line breaks, escape characters and invisible format characters each become a question
        // mark, so a name stays on one line.
        kept << (QChar::isPrint(c) ? c : U'?');
    }
    const QString clean = QString::fromUcs4(kept.constData(), kept.size()).trimmed();
    // Trimming comes after the cut, so leading spaces use up part of the 40; a name of spaces
    // alone becomes "Phone".
    return clean.isEmpty() ? QStringLiteral("Phone") : clean;
}

} // namespace

QString connectLine(const QStringList &lanAddresses, int port)
{
    if (lanAddresses.isEmpty())
        return QStringLiteral("No network address besides loopback: phones cannot reach this desktop yet "
                              "(link port %1).")
            .arg(port);
    QStringList endpoints;
    for (const QString &address : lanAddresses)
        endpoints << address + QLatin1Char(':') + QString::number(port);
    return QStringLiteral("Phones connect to ") + endpoints.join(QStringLiteral(" or "));
}

QString pairedPhonesLine(const QList<Device> &devices, bool canPressEnter)
{
    QStringList names;
    for (qsizetype i = 0; i < qMin(devices.size(), kNamesShown); ++i)
        names << printableName(devices[i].name);
    // With 7 devices the list holds five names and then "2 more".
    if (devices.size() > kNamesShown)
        names << QStringLiteral("%1 more").arg(devices.size() - kNamesShown);
    const QString howToPair = canPressEnter
        ? QStringLiteral("press Enter for a code to pair another, or start with --pair")
        : QStringLiteral("start with --pair to pair another");
    return QStringLiteral("Paired phones: ") + names.join(QStringLiteral(", ")) + QStringLiteral(" (") + howToPair
        + QStringLiteral(").");
}

} // namespace orvane
