#include "ui/desktop/inspector/hotkey_capture.h"

#include "ui/desktop/inspector/hotkey_keys.h"

namespace orvane::ui {

namespace {

// The configuration key of each modifier.
QString configKey(const QString &modifier)
{
    if (modifier == QLatin1String("cmd"))
        return QStringLiteral("hotkeyCmd");
    if (modifier == QLatin1String("shift"))
        return QStringLiteral("hotkeyShift");
    if (modifier == QLatin1String("opt"))
        return QStringLiteral("hotkeyOpt");
    if (modifier == QLatin1String("ctrl"))
        return QStringLiteral("hotkeyCtrl");
    return {};
}

QString macSymbol(const QString &modifier)
{
    if (modifier == QLatin1String("cmd"))
        return QStringLiteral("⌘");
    if (modifier == QLatin1String("shift"))
        return QStringLiteral("⇧");
    if (modifier == QLatin1String("opt"))
        return QStringLiteral("⌥");
    return QStringLiteral("⌃");
}

} // namespace

HotkeyCapture::HotkeyCapture(QObject *parent) : QObject(parent) {}

template<typename T>
void HotkeyCapture::setInput(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputChanged();
}

void HotkeyCapture::setHotkeyKey(const QString &key) { setInput(m_key, key); }
void HotkeyCapture::setCmd(bool on) { setInput(m_cmd, on); }
void HotkeyCapture::setShift(bool on) { setInput(m_shift, on); }
void HotkeyCapture::setOpt(bool on) { setInput(m_opt, on); }
void HotkeyCapture::setCtrl(bool on) { setInput(m_ctrl, on); }
void HotkeyCapture::setMacKeys(bool on) { setInput(m_macKeys, on); }

void HotkeyCapture::setCapturing(bool on)
{
    setRefusal({}); // a refusal belongs to one round of capturing
    setInput(m_capturing, on);
}

void HotkeyCapture::setRefusal(const QString &refusal)
{
    if (refusal == m_refusal)
        return;
    m_refusal = refusal;
    Q_EMIT refusalChanged();
}

bool HotkeyCapture::isOn(const QString &modifier) const
{
    return modifier == QLatin1String("cmd")  ? m_cmd
        : modifier == QLatin1String("shift") ? m_shift
        : modifier == QLatin1String("opt")   ? m_opt
                                             : m_ctrl;
}

QString HotkeyCapture::comboText() const
{
    return hotkeyText({.key = m_key, .cmd = m_cmd, .shift = m_shift, .opt = m_opt, .ctrl = m_ctrl}, m_macKeys);
}

QString HotkeyCapture::fieldText() const
{
    if (m_capturing)
        return QStringLiteral("Press keys…");
    const QString combo = comboText();
    return combo.isEmpty() ? QStringLiteral("None") : combo;
}

QVariantList HotkeyCapture::modifierButtons() const
{
    // The order each keyboard's own shortcut texts use.
    const QStringList order = m_macKeys ? QStringList{"ctrl", "opt", "shift", "cmd"}
                                        : QStringList{"cmd", "ctrl", "opt", "shift"};
    QVariantList buttons;
    for (const QString &modifier : order) {
        const QString name = modifierName(modifier, m_macKeys);
        buttons.append(QVariantMap{{"modifier", modifier},
                                   {"name", name},
                                   {"label", m_macKeys ? macSymbol(modifier) + u' ' + name : name},
                                   {"on", isOn(modifier)}});
    }
    return buttons;
}

QVariantMap HotkeyCapture::press(int key, int modifiers)
{
    if (!m_capturing)
        return {};
    const KeyPress pressed = keyPressValues(key, Qt::KeyboardModifiers(modifiers), m_macKeys);
    switch (pressed.outcome) {
    case KeyPress::Outcome::waiting: return {};
    case KeyPress::Outcome::refused:
        setRefusal(pressed.keyName + QStringLiteral(" can't be sent; press another key"));
        return {};
    case KeyPress::Outcome::captured: break;
    }
    setCapturing(false);
    const HotkeyValues &v = pressed.values;
    return {{"hotkeyKey", v.key},
            {"hotkeyCmd", v.cmd},
            {"hotkeyShift", v.shift},
            {"hotkeyOpt", v.opt},
            {"hotkeyCtrl", v.ctrl}};
}

QVariantMap HotkeyCapture::toggle(const QString &modifier) const
{
    const QString key = configKey(modifier);
    if (key.isEmpty())
        return {};
    return {{key, !isOn(modifier)}};
}

} // namespace orvane::ui
