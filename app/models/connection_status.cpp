/*
 * Reads status names from Qt's meta-object data, so renaming an enumerator changes its text.
 */
#include "models/connection_status.h"

#include <QMetaEnum>

namespace orvane {

QString connectionStatusText(ConnectionStatus status)
{
    return QString::fromLatin1(QMetaEnum::fromType<ConnectionStatus>().valueToKey(int(status)));
}

} // namespace orvane
