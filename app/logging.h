#pragma once
// The process's logging categories. Lines keep their own fixed texts; the category
// only lets a user pick what to see, e.g. QT_LOGGING_RULES="orvane.link.info=false",
// and QT_MESSAGE_PATTERN="%{category}: %{message}" shows where each line came from.
#include <QLoggingCategory>

namespace orvane {

Q_DECLARE_LOGGING_CATEGORY(lcLink)    // orvane.link: the link server and client, discovery
Q_DECLARE_LOGGING_CATEGORY(lcStore)   // orvane.store: loading, saving, pairing, runs, services
Q_DECLARE_LOGGING_CATEGORY(lcActions) // orvane.actions: the executor and its command sets
Q_DECLARE_LOGGING_CATEGORY(lcModel)   // orvane.model: decoding stored and received records
Q_DECLARE_LOGGING_CATEGORY(lcUi)      // orvane.ui: views and their bridge
Q_DECLARE_LOGGING_CATEGORY(lcHost)    // orvane.host: the host's plug-ins (screen capture, stream)

// Console lines read as their own texts, without the category in front, unless the
// user set QT_MESSAGE_PATTERN.
void useConsolePattern();

} // namespace orvane
