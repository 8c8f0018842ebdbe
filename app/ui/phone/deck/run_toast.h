#pragma once
// The toast a tile's run ends with: its text, colour and icon by the run's outcome.
#include "ui/bridge/run_states.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::ui {

struct ToastLook {
    QString text;
    QColor background;
    QString glyph; // a Material icon name
    bool operator==(const ToastLook &) const = default;
};

// Succeeded: the desktop's message on green with a check; Offline: the link was
// down ("Offline — Vm unreachable", `desktop` being what the texts call it);
// Failed: the desktop's message on red with a cross.
ToastLook runToast(const QString &message, RunOutcome outcome, const QString &desktop = QStringLiteral("Mac"));

// A toast without a colour of its own.
inline constexpr QRgb kToastBackground = 0xFF0B1020;

// The QML singleton `RunToast`.
class RunToastRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(RunToast)
    QML_SINGLETON
    Q_PROPERTY(QColor defaultBackground READ defaultBackground CONSTANT)
public:
    using QObject::QObject;
    static RunToastRules *create(QQmlEngine *, QJSEngine *) { return new RunToastRules; }
    QColor defaultBackground() const { return QColor::fromRgba(kToastBackground); }
    // {text, background, glyph}
    Q_INVOKABLE QVariant forOutcome(const QString &message, orvane::ui::run_outcome::Outcome outcome,
                                    const QString &desktop) const;
};

} // namespace orvane::ui
