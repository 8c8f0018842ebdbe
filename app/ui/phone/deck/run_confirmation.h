#pragma once
// The question a tile marked as requiring confirmation asks before it runs.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::ui {

// "Run “Record” on Vm?", `desktop` being what the texts call it; the sentence is
// styled text with the label in bold (both escaped), the question plain.
QString confirmationQuestion(const QString &label, const QString &desktop);
QString confirmationSentence(const QString &label, const QString &desktop);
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
    Q_INVOKABLE QString sentence(const QString &label, const QString &desktop) const
    {
        return confirmationSentence(label, desktop);
    }
    Q_INVOKABLE QString question(const QString &label, const QString &desktop) const
    {
        return confirmationQuestion(label, desktop);
    }
    Q_INVOKABLE bool showsCommand(const QString &actionType) const { return confirmationShowsCommand(actionType); }
};

} // namespace orvane::ui
