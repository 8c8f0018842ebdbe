#pragma once
// "true" or "false": how a toggle's state travels as live data and reads in logs.
#include <QString>

namespace orvane {

inline QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace orvane
