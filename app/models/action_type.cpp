/*
 * Answers name and listing queries from kActionKinds, so a new row there needs no change here.
 */
#include "models/action_type.h"

namespace orvane {

namespace {
// Passes the length along because a string_view need not end in a null character.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
} // namespace

const std::array<ActionType, kActionTypeCount> &allActionTypes()
{
    static const auto all = [] {
        std::array<ActionType, kActionTypeCount> a{};
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = kActionKinds[i].type;
        return a;
    }();
    return all;
}

QString actionTypeName(ActionType type) { return latin1(actionKind(type).name); }

QString actionTypeText(ActionType type) { return QStringLiteral("ActionType.") + actionTypeName(type); }

// Case counts: "volumeup" matches no row and gives openApp, which the caller cannot tell from a
// real "openApp".
ActionType actionTypeFromString(const QString &text)
{
    for (const ActionKind &kind : kActionKinds)
        if (text == QLatin1String(kind.name.data(), qsizetype(kind.name.size())))
            return kind.type;
    return ActionType::openApp;
}

} // namespace orvane
