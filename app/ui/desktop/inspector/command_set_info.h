#pragma once
// The QML singleton `CommandSetInfo`: which command set the executor runs, so views
// name keys the way that set's keyboard does.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class CommandSetInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT) // "mac" or "linux"
    Q_PROPERTY(bool macKeys READ macKeys CONSTANT)
public:
    using QObject::QObject;

    static QString name();
    static bool macKeys();
};

} // namespace orvane::ui
