#include "logging.h"

namespace orvane {

Q_LOGGING_CATEGORY(lcLink, "orvane.link")
Q_LOGGING_CATEGORY(lcStore, "orvane.store")
Q_LOGGING_CATEGORY(lcActions, "orvane.actions")
Q_LOGGING_CATEGORY(lcModel, "orvane.model")
Q_LOGGING_CATEGORY(lcUi, "orvane.ui")
Q_LOGGING_CATEGORY(lcHost, "orvane.host")

void useConsolePattern()
{
    // An environment pattern wins over this one (Qt reads QT_MESSAGE_PATTERN first).
    qSetMessagePattern(QStringLiteral("%{message}"));
}

} // namespace orvane
