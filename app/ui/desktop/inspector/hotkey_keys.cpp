#include "ui/desktop/inspector/hotkey_keys.h"

#include <QHash>
#include <QKeySequence>
#include <QRegularExpression>

namespace orvane::ui {

namespace {

bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_unknown:
    case 0: return true;
    default: return false;
    }
}

// Named keys both command sets press.
const QHash<int, QString> &sharedNamedKeys()
{
    static const QHash<int, QString> keys = {
        {Qt::Key_Space, QStringLiteral("space")},
        {Qt::Key_Return, QStringLiteral("return")},
        {Qt::Key_Enter, QStringLiteral("return")},
        {Qt::Key_Tab, QStringLiteral("tab")},
        {Qt::Key_Backtab, QStringLiteral("tab")},
        {Qt::Key_Escape, QStringLiteral("escape")},
        {Qt::Key_Up, QStringLiteral("up")},
        {Qt::Key_Down, QStringLiteral("down")},
        {Qt::Key_Left, QStringLiteral("left")},
        {Qt::Key_Right, QStringLiteral("right")},
        {Qt::Key_Backspace, QStringLiteral("backspace")},
    };
    return keys;
}

// Named keys only the linux set presses; the mac script would type the word instead.
const QHash<int, QString> &linuxNamedKeys()
{
    static const QHash<int, QString> keys = {
        {Qt::Key_Delete, QStringLiteral("forwarddelete")},
        {Qt::Key_Home, QStringLiteral("home")},
        {Qt::Key_End, QStringLiteral("end")},
        {Qt::Key_PageUp, QStringLiteral("pageup")},
        {Qt::Key_PageDown, QStringLiteral("pagedown")},
        {Qt::Key_Insert, QStringLiteral("insert")},
    };
    return keys;
}

struct KeyNames {
    QString linuxName;
    QString macName;
};

// How each key word reads; single characters and function keys are upper-cased.
const QHash<QString, KeyNames> &keyNames()
{
    static const QHash<QString, KeyNames> names = {
        {QStringLiteral("space"), {QStringLiteral("Space"), QStringLiteral("Space")}},
        {QStringLiteral("return"), {QStringLiteral("Enter"), QStringLiteral("↩")}},
        {QStringLiteral("enter"), {QStringLiteral("Enter"), QStringLiteral("↩")}},
        {QStringLiteral("tab"), {QStringLiteral("Tab"), QStringLiteral("⇥")}},
        {QStringLiteral("escape"), {QStringLiteral("Esc"), QStringLiteral("⎋")}},
        {QStringLiteral("esc"), {QStringLiteral("Esc"), QStringLiteral("⎋")}},
        {QStringLiteral("up"), {QStringLiteral("Up"), QStringLiteral("↑")}},
        {QStringLiteral("down"), {QStringLiteral("Down"), QStringLiteral("↓")}},
        {QStringLiteral("left"), {QStringLiteral("Left"), QStringLiteral("←")}},
        {QStringLiteral("right"), {QStringLiteral("Right"), QStringLiteral("→")}},
        // Both sets press backspace for "delete", as a Mac keyboard labels that key.
        {QStringLiteral("backspace"), {QStringLiteral("Backspace"), QStringLiteral("⌫")}},
        {QStringLiteral("delete"), {QStringLiteral("Backspace"), QStringLiteral("⌫")}},
        {QStringLiteral("forwarddelete"), {QStringLiteral("Delete"), QStringLiteral("⌦")}},
        {QStringLiteral("home"), {QStringLiteral("Home"), QStringLiteral("↖")}},
        {QStringLiteral("end"), {QStringLiteral("End"), QStringLiteral("↘")}},
        {QStringLiteral("pageup"), {QStringLiteral("Page Up"), QStringLiteral("⇞")}},
        {QStringLiteral("pagedown"), {QStringLiteral("Page Down"), QStringLiteral("⇟")}},
        {QStringLiteral("insert"), {QStringLiteral("Insert"), QStringLiteral("Insert")}},
    };
    return names;
}

QString keyName(const QString &word, bool macKeys)
{
    if (const auto it = keyNames().constFind(word); it != keyNames().constEnd())
        return macKeys ? it->macName : it->linuxName;
    static const QRegularExpression functionKey(QStringLiteral("^f[0-9]+$"));
    if (word.size() == 1 || functionKey.match(word).hasMatch())
        return word.toUpper();
    return word;
}

HotkeyValues modifiersOf(Qt::KeyboardModifiers modifiers)
{
    HotkeyValues values;
    values.shift = modifiers.testFlag(Qt::ShiftModifier);
    values.opt = modifiers.testFlag(Qt::AltModifier);
#ifdef Q_OS_MACOS
    // Qt on macOS reports the Command key as Control and the Control key as Meta.
    values.cmd = modifiers.testFlag(Qt::ControlModifier);
    values.ctrl = modifiers.testFlag(Qt::MetaModifier);
#else
    values.cmd = modifiers.testFlag(Qt::MetaModifier); // the Super (logo) key
    values.ctrl = modifiers.testFlag(Qt::ControlModifier);
#endif
    return values;
}

} // namespace

std::optional<QString> hotkeyKeyWord(int key, bool macKeys)
{
    if (const auto it = sharedNamedKeys().constFind(key); it != sharedNamedKeys().constEnd())
        return *it;
    if (!macKeys) {
        if (const auto it = linuxNamedKeys().constFind(key); it != linuxNamedKeys().constEnd())
            return *it;
        if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
            return QStringLiteral("f%1").arg(key - Qt::Key_F1 + 1);
    }
    // Printable characters: Qt's code is the character (capital for letters). The mac
    // script types any character; xdotool knows the keysyms of ASCII ones here.
    const bool ascii = key > 0x20 && key < 0x7F;
    const bool latin1 = key > 0xA0 && key <= 0xFF;
    if (ascii || (macKeys && latin1))
        return QString(QChar(key).toLower());
    return std::nullopt;
}

KeyPress keyPressValues(int key, Qt::KeyboardModifiers modifiers, bool macKeys)
{
    KeyPress press;
    if (isModifierOnly(key))
        return press;
    const std::optional<QString> word = hotkeyKeyWord(key, macKeys);
    if (!word) {
        press.outcome = KeyPress::Outcome::refused;
        press.keyName = QKeySequence(key).toString(QKeySequence::NativeText);
        return press;
    }
    press.outcome = KeyPress::Outcome::captured;
    press.values = modifiersOf(modifiers);
    press.values.key = *word;
    return press;
}

QString hotkeyText(const HotkeyValues &values, bool macKeys)
{
    const QString key = keyName(values.key.toLower().trimmed(), macKeys);
    if (macKeys) {
        QString text;
        if (values.ctrl)
            text += QStringLiteral("⌃");
        if (values.opt)
            text += QStringLiteral("⌥");
        if (values.shift)
            text += QStringLiteral("⇧");
        if (values.cmd)
            text += QStringLiteral("⌘");
        return text + key;
    }
    QStringList parts;
    if (values.cmd)
        parts << QStringLiteral("Super");
    if (values.ctrl)
        parts << QStringLiteral("Ctrl");
    if (values.opt)
        parts << QStringLiteral("Alt");
    if (values.shift)
        parts << QStringLiteral("Shift");
    if (!key.isEmpty())
        parts << key;
    return parts.join(u'+');
}

QString modifierName(const QString &modifier, bool macKeys)
{
    static const QHash<QString, KeyNames> names = {
        {QStringLiteral("cmd"), {QStringLiteral("Super"), QStringLiteral("Command")}},
        {QStringLiteral("shift"), {QStringLiteral("Shift"), QStringLiteral("Shift")}},
        {QStringLiteral("opt"), {QStringLiteral("Alt"), QStringLiteral("Option")}},
        {QStringLiteral("ctrl"), {QStringLiteral("Ctrl"), QStringLiteral("Control")}},
    };
    const auto it = names.constFind(modifier);
    if (it == names.constEnd())
        return {};
    return macKeys ? it->macName : it->linuxName;
}

} // namespace orvane::ui
