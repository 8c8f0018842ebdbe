#pragma once
// The QML type `HotkeyCapture`: what the hotkey field shows and what a key press or
// a modifier toggle changes. The field binds the stored values in and hands the
// returned changes (configuration keys to values) to its owner.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class HotkeyCapture : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Inputs: the stored combination, the keyboard to name keys for, and whether the
    // field is waiting for keys.
    Q_PROPERTY(QString hotkeyKey READ hotkeyKey WRITE setHotkeyKey NOTIFY inputChanged)
    Q_PROPERTY(bool cmd READ cmd WRITE setCmd NOTIFY inputChanged)
    Q_PROPERTY(bool shift READ shift WRITE setShift NOTIFY inputChanged)
    Q_PROPERTY(bool opt READ opt WRITE setOpt NOTIFY inputChanged)
    Q_PROPERTY(bool ctrl READ ctrl WRITE setCtrl NOTIFY inputChanged)
    Q_PROPERTY(bool macKeys READ macKeys WRITE setMacKeys NOTIFY inputChanged)
    Q_PROPERTY(bool capturing READ capturing WRITE setCapturing NOTIFY inputChanged)

    // "Press keys…" while capturing, else the combination, or "None".
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY inputChanged)
    // The stored combination as it reads ("Ctrl+Shift+C"); empty when none.
    Q_PROPERTY(QString comboText READ comboText NOTIFY inputChanged)
    // Why the last key pressed while capturing was not taken; empty otherwise.
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)
    // The four toggles in the keyboard's order: maps of "modifier" ("cmd", …),
    // "name" ("Ctrl"), "label" (shown), "on".
    Q_PROPERTY(QVariantList modifierButtons READ modifierButtons NOTIFY inputChanged)

public:
    explicit HotkeyCapture(QObject *parent = nullptr);

    QString hotkeyKey() const { return m_key; }
    void setHotkeyKey(const QString &key);
    bool cmd() const { return m_cmd; }
    void setCmd(bool on);
    bool shift() const { return m_shift; }
    void setShift(bool on);
    bool opt() const { return m_opt; }
    void setOpt(bool on);
    bool ctrl() const { return m_ctrl; }
    void setCtrl(bool on);
    bool macKeys() const { return m_macKeys; }
    void setMacKeys(bool on);
    bool capturing() const { return m_capturing; }
    void setCapturing(bool on);

    QString fieldText() const;
    QString comboText() const;
    QString refusal() const { return m_refusal; }
    QVariantList modifierButtons() const;

    // A key press while capturing: the five configuration values of a complete
    // combination (capturing then ends), else an empty map.
    Q_INVOKABLE QVariantMap press(int key, int modifiers);
    // The change one modifier toggle makes: {"hotkeyCtrl": true}.
    Q_INVOKABLE QVariantMap toggle(const QString &modifier) const;

Q_SIGNALS:
    void inputChanged();
    void refusalChanged();

private:
    template<typename T>
    void setInput(T &field, const T &value);
    void setRefusal(const QString &refusal);
    bool isOn(const QString &modifier) const;

    QString m_key;
    bool m_cmd = false;
    bool m_shift = false;
    bool m_opt = false;
    bool m_ctrl = false;
    bool m_macKeys = false;
    bool m_capturing = false;
    QString m_refusal;
};

} // namespace orvane::ui
