/*
 * GoogleTest finds these printers by argument-dependent lookup, so each overload has to sit in the
 * namespace of the type it prints.
 */
#pragma once
// Readable GoogleTest output for the outcome records and Qt texts.
#include "models/outcomes.h"

#include <QString>
#include <ostream>

namespace orvane {

inline void PrintTo(const ActionOutcome &o, std::ostream *os)
{
    *os << "{status: \"" << o.status.toStdString() << "\", message: \"" << o.message.toStdString() << "\"}";
}

inline void PrintTo(const RunAnswer &a, std::ostream *os)
{
    *os << "{tileId: \"" << a.tileId.toStdString() << "\", status: \"" << a.status.toStdString() << "\", message: \""
        << a.message.toStdString() << "\"}";
}

} // namespace orvane

// QString belongs to Qt's own namespace when Qt is built with one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
