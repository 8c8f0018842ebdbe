#pragma once
// Haptic taps for the phone side: a small interface the platform fills in; where
// the platform has none (a desktop window) the taps do nothing.
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace orvane::ui {

enum class HapticTap { light, medium, heavy };

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void tap(HapticTap strength) = 0;
};

// The QML singleton `Haptics`.
class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static Haptics *create(QQmlEngine *, QJSEngine *) { return new Haptics; }

    Q_INVOKABLE void light() { tap(HapticTap::light); }
    static void tap(HapticTap strength);

    // The process's backend (a platform's own, or a test's); null restores the silent one.
    static void setBackend(std::shared_ptr<HapticsBackend> backend);
};

} // namespace orvane::ui
