#include "services/actions/linux/key_names.h"

#include <QHash>
#include <QRegularExpression>

namespace orvane {

QString keysymName(const QString &key)
{
    static const QHash<QString, QString> punctuation = {
        {QStringLiteral(","), QStringLiteral("comma")},        {QStringLiteral("."), QStringLiteral("period")},
        {QStringLiteral("/"), QStringLiteral("slash")},        {QStringLiteral(";"), QStringLiteral("semicolon")},
        {QStringLiteral("'"), QStringLiteral("apostrophe")},   {QStringLiteral("["), QStringLiteral("bracketleft")},
        {QStringLiteral("]"), QStringLiteral("bracketright")}, {QStringLiteral("\\"), QStringLiteral("backslash")},
        {QStringLiteral("-"), QStringLiteral("minus")},        {QStringLiteral("="), QStringLiteral("equal")},
        {QStringLiteral("`"), QStringLiteral("grave")},        {QStringLiteral("!"), QStringLiteral("exclam")},
        {QStringLiteral("@"), QStringLiteral("at")},           {QStringLiteral("#"), QStringLiteral("numbersign")},
        {QStringLiteral("$"), QStringLiteral("dollar")},       {QStringLiteral("%"), QStringLiteral("percent")},
        {QStringLiteral("^"), QStringLiteral("asciicircum")},  {QStringLiteral("&"), QStringLiteral("ampersand")},
        {QStringLiteral("*"), QStringLiteral("asterisk")},     {QStringLiteral("("), QStringLiteral("parenleft")},
        {QStringLiteral(")"), QStringLiteral("parenright")},   {QStringLiteral("_"), QStringLiteral("underscore")},
        {QStringLiteral("+"), QStringLiteral("plus")},         {QStringLiteral("{"), QStringLiteral("braceleft")},
        {QStringLiteral("}"), QStringLiteral("braceright")},   {QStringLiteral("|"), QStringLiteral("bar")},
        {QStringLiteral(":"), QStringLiteral("colon")},        {QStringLiteral("\""), QStringLiteral("quotedbl")},
        {QStringLiteral("<"), QStringLiteral("less")},         {QStringLiteral(">"), QStringLiteral("greater")},
        {QStringLiteral("?"), QStringLiteral("question")},     {QStringLiteral("~"), QStringLiteral("asciitilde")},
    };
    static const QHash<QString, QString> named = {
        {QStringLiteral("space"), QStringLiteral("space")},
        {QStringLiteral("return"), QStringLiteral("Return")},
        {QStringLiteral("enter"), QStringLiteral("Return")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
        {QStringLiteral("escape"), QStringLiteral("Escape")},
        {QStringLiteral("esc"), QStringLiteral("Escape")},
        {QStringLiteral("up"), QStringLiteral("Up")},
        {QStringLiteral("down"), QStringLiteral("Down")},
        {QStringLiteral("left"), QStringLiteral("Left")},
        {QStringLiteral("right"), QStringLiteral("Right")},
        {QStringLiteral("backspace"), QStringLiteral("BackSpace")},
        {QStringLiteral("delete"), QStringLiteral("BackSpace")},
        // The key text arrives lower-cased, so keysyms with capitals need their own entry.
        {QStringLiteral("forwarddelete"), QStringLiteral("Delete")},
        {QStringLiteral("home"), QStringLiteral("Home")},
        {QStringLiteral("end"), QStringLiteral("End")},
        {QStringLiteral("pageup"), QStringLiteral("Prior")},
        {QStringLiteral("pagedown"), QStringLiteral("Next")},
        {QStringLiteral("insert"), QStringLiteral("Insert")},
    };
    if (auto it = named.constFind(key); it != named.constEnd())
        return *it;
    if (auto it = punctuation.constFind(key); it != punctuation.constEnd())
        return *it;
    // Function keys are upper case in X ("F5"); other names pass through as typed.
    static const QRegularExpression functionKey(QStringLiteral("^f([1-9]|1[0-9]|2[0-4])$"));
    if (functionKey.match(key).hasMatch())
        return key.toUpper();
    return key;
}

QList<KeyModifier> modifiersOf(const Hotkey &key)
{
    QList<KeyModifier> modifiers;
    if (key.command)
        modifiers << KeyModifier::super;
    if (key.shift)
        modifiers << KeyModifier::shift;
    if (key.option)
        modifiers << KeyModifier::alt;
    if (key.control)
        modifiers << KeyModifier::control;
    return modifiers;
}

} // namespace orvane
