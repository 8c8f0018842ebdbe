/*
 * Turns permission statuses and phone views into text, and reads a status back by comparing the
 * text with those same names.
 */
#include "models/perm_status.h"

namespace orvane {

QString permStatusName(PermStatus status)
{
    switch (status) {
    case PermStatus::ask: return QStringLiteral("ask");
    case PermStatus::allowed: return QStringLiteral("allowed");
    case PermStatus::denied: return QStringLiteral("denied");
    }
    // Reached only by a value outside the three enumerators.
    return QStringLiteral("ask");
}

QString permStatusText(PermStatus status) { return QStringLiteral("PermStatus.") + permStatusName(status); }

PermStatus permFromString(const QString &text)
{
    // The match is exact, so "Allowed" gives ask; a new status must join this list to be readable.
    for (PermStatus s : {PermStatus::ask, PermStatus::allowed, PermStatus::denied})
        if (permStatusName(s) == text)
            return s;
    return PermStatus::ask;
}

QString pvText(PV view)
{
    // Indexed by the enumerator's value, so the order must follow PV: home is 3 and gives
    // "PV.home".
    static const char *names[] = {"welcome", "pair", "connected", "home", "screenShare"};
    return QStringLiteral("PV.") + QLatin1String(names[int(view)]);
}

} // namespace orvane
