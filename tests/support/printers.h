#pragma once
// Readable GoogleTest output for the outcome records, Qt texts and Q_ENUM values.
#include "models/outcomes.h"

#include <QMetaEnum>
#include <QString>
#include <ostream>
#include <type_traits>

namespace orvane {

namespace printers {
// A Q_ENUM value prints as its enumerator's name rather than as raw bytes (Q_ENUM and
// Q_ENUM_NS declare qt_getEnumMetaObject for their enum).
template<typename E>
requires std::is_enum_v<E> && requires(E e) { qt_getEnumMetaObject(e); }
void PrintTo(const E &value, std::ostream *os)
{
    const char *key = QMetaEnum::fromType<E>().valueToKey(int(value));
    *os << (key ? key : "(not an enumerator)");
}
} // namespace printers

// GoogleTest finds PrintTo in the enum's own namespace.
using printers::PrintTo;
namespace catalog_choice {
using printers::PrintTo;
}
namespace link {
using printers::PrintTo;
}
namespace link_problem {
using printers::PrintTo;
}
namespace tile_run {
using printers::PrintTo;
}
namespace ui {
using printers::PrintTo;
namespace deck_tile {
using printers::PrintTo;
}
namespace first_run {
using printers::PrintTo;
}
namespace run_outcome {
using printers::PrintTo;
}
namespace tile_look {
using printers::PrintTo;
}
} // namespace ui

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
