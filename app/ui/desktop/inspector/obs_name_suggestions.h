#pragma once
// The scene or input names the OBS of a tile reports, offered beside the typed
// name in the inspector; what went wrong asking, when something did.
#include "models/tile_run_state.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class TileInspector;

class ObsNameSuggestions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/desktop/inspector/tile_inspector.h")

    Q_PROPERTY(orvane::ui::TileInspector *inspector READ inspector WRITE setInspector NOTIFY inspectorChanged)
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY inspectorChanged)
    // "obsScenes" or "obsInputs", as the form field names its list.
    Q_PROPERTY(QString list READ list WRITE setList NOTIFY inspectorChanged)
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    // Idle before asking, Running while asking, then Succeeded or Failed with a note.
    Q_PROPERTY(orvane::tile_run::State status READ status NOTIFY namesChanged)
    Q_PROPERTY(QString note READ note NOTIFY namesChanged)

public:
    explicit ObsNameSuggestions(QObject *parent = nullptr);

    TileInspector *inspector() const { return m_inspector; }
    void setInspector(TileInspector *inspector);
    int step() const { return m_step; }
    void setStep(int step);
    QString list() const { return m_list; }
    void setList(const QString &list);
    QStringList names() const { return m_names; }
    TileRunState status() const { return m_status; }
    QString note() const { return m_note; }

    // Asks the tile's OBS for the list again (an answer to an older ask is dropped).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void inspectorChanged();
    void namesChanged();

private:
    void settle(TileRunState status, QStringList names, QString note);

    QPointer<TileInspector> m_inspector;
    int m_step = -1;
    QString m_list;
    QStringList m_names;
    TileRunState m_status = TileRunState::Idle;
    QString m_note;
    int m_ask = 0;
};

} // namespace orvane::ui
