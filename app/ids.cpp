/*
 * Makes short random ids and reads the system clock.
 */
#include "ids.h"

#include <QUuid>
#include <chrono>

namespace orvane {

QString uid(const QString &prefix)
{
    // The first hyphen comes after eight digits, so left(8) holds hex digits only.
    return prefix + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

qint64 nowMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

qint64 _now() { return nowMicros() / 1000; }

} // namespace orvane
