#pragma once
// The question a tile marked as requiring confirmation asks before it runs.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::ui {

// The tile's label in bold, then " is marked as requiring confirmation." (styled
// text, the label escaped).
QString confirmationSentence(const QString &label);
// Shell tiles show the command they would run.
bool confirmationShowsCommand(const QString &actionType);

// The QML singleton `RunConfirmation`.
class RunConfirmationRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(RunConfirmation)
    QML_SINGLETON
public:
    using QObject::QObject;
    static RunConfirmationRules *create(QQmlEngine *, QJSEngine *) { return new RunConfirmationRules; }
    Q_INVOKABLE QString sentence(const QString &label) const { return confirmationSentence(label); }
    Q_INVOKABLE bool showsCommand(const QString &actionType) const { return confirmationShowsCommand(actionType); }
};

} // namespace orvane::ui
