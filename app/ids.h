#pragma once
// Identifier and clock helpers used when decks, tiles, devices and log entries are made.
#include <QString>

namespace orvane {

// prefix + "_" + the first 8 hex digits of a random v4 UUID, e.g. "deck_3f2a9c01".
QString uid(const QString &prefix);

// Wall-clock milliseconds since the Unix epoch.
qint64 _now();

// Wall-clock microseconds since the Unix epoch (request ids).
qint64 nowMicros();

} // namespace orvane
