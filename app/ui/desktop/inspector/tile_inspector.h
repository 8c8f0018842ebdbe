#pragma once
// The state and edits behind the tile inspector: one selected tile of one deck,
// looked up in the store on every change, and every edit written straight back
// through the bridge (so it is saved, sent to the phones and undoable).
#include "models/tile.h"
#include "models/tile_run_state.h"

#include "ui/bridge/store_follower.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::ui {

class StoreBridge;

class TileInspector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")

    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
    Q_PROPERTY(QString deckId READ deckId WRITE setDeckId NOTIFY selectionChanged)
    Q_PROPERTY(QString tileId READ tileId WRITE setTileId NOTIFY selectionChanged)

    // The tile as stored; `exists` is false when the deck or tile cannot be found.
    Q_PROPERTY(bool exists READ exists NOTIFY tileChanged)
    Q_PROPERTY(QString label READ label NOTIFY tileChanged)
    Q_PROPERTY(QString color READ color NOTIFY tileChanged)
    Q_PROPERTY(bool customColor READ customColor NOTIFY tileChanged) // a "#…" colour
    Q_PROPERTY(QString icon READ icon NOTIFY tileChanged)
    Q_PROPERTY(int kindIndex READ kindIndex NOTIFY tileChanged) // into kindChoices
    // What the kind list shows when the kind is none of its entries (a plugin's action).
    Q_PROPERTY(QString kindText READ kindText NOTIFY tileChanged)
    Q_PROPERTY(int soundIndex READ soundIndex NOTIFY tileChanged) // into soundChoices; 0 is "None"
    Q_PROPERTY(bool hasCustomImage READ hasCustomImage NOTIFY tileChanged)
    // The picture's "image://tile/<key>" for its preview; "" without one.
    Q_PROPERTY(QString customImageSource READ customImageSource NOTIFY tileChanged)
    // "Ask before running": the phone asks for a confirmation before it runs the tile.
    Q_PROPERTY(bool requiresConfirmation READ requiresConfirmation NOTIFY tileChanged)
    // The configuration form (see config_form.h); it changes only when what it shows
    // changes, not when one of its own text fields was typed into.
    Q_PROPERTY(QVariantList fields READ fields NOTIFY formChanged)

    Q_PROPERTY(QVariantList kindChoices READ kindChoices CONSTANT)
    Q_PROPERTY(QVariantList stepKindChoices READ stepKindChoices CONSTANT)
    Q_PROPERTY(QVariantList soundChoices READ soundChoices CONSTANT)
    Q_PROPERTY(QStringList iconChoices READ iconChoices CONSTANT)
    Q_PROPERTY(QStringList colorNames READ colorNames CONSTANT)

    // Where the picture chooser opens (the user's pictures folder, else home) and
    // what it lists: the pictures this build reads, or everything.
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)
    Q_PROPERTY(QStringList pictureFilters READ pictureFilters CONSTANT)

    // Why the last picture was not stored ("" after one was).
    Q_PROPERTY(QString imageError READ imageError NOTIFY imageErrorChanged)
    // The "Test" button: Idle before a run, Running, then the outcome with its message.
    Q_PROPERTY(orvane::tile_run::State testStatus READ testStatus NOTIFY testChanged)
    Q_PROPERTY(QString testMessage READ testMessage NOTIFY testChanged)

public:
    explicit TileInspector(QObject *parent = nullptr);

    StoreBridge *bridge() const { return m_follower.bridge(); }
    void setBridge(StoreBridge *bridge);
    QString deckId() const { return m_deckId; }
    void setDeckId(const QString &deckId);
    QString tileId() const { return m_tileId; }
    void setTileId(const QString &tileId);

    bool exists() const { return m_tile.has_value(); }
    QString label() const { return m_tile ? m_tile->label : QString(); }
    QString color() const { return m_tile ? m_tile->color : QString(); }
    bool customColor() const { return color().startsWith(QLatin1Char('#')); }
    QString icon() const { return m_tile ? m_tile->icon : QString(); }
    int kindIndex() const;
    QString kindText() const;
    int soundIndex() const;
    bool hasCustomImage() const;
    QString customImageSource() const;
    bool requiresConfirmation() const { return m_tile && m_tile->requiresConfirmation; }
    QVariantList fields() const { return m_form; }
    QVariantList kindChoices() const;
    QVariantList stepKindChoices() const;
    QVariantList soundChoices() const;
    QStringList iconChoices() const;
    QStringList colorNames() const;
    static QUrl picturesFolder();
    static QStringList pictureFilters();
    QString imageError() const { return m_imageError; }
    TileRunState testStatus() const { return m_testStatus; }
    QString testMessage() const { return m_testMessage; }
    // The configuration of the tile (`step` -1) or of one of its macro steps, for
    // C++ helpers of the form; secrets included, so never handed to QML.
    Json configAt(int step) const;

    // ---- the look ----
    Q_INVOKABLE void setLabel(const QString &label);
    Q_INVOKABLE void setColorName(const QString &name);
    // A "#RRGGBB" text from the colour dialog; anything else is refused.
    Q_INVOKABLE bool setCustomColor(const QString &hex);
    Q_INVOKABLE void setIcon(const QString &name);
    // Stores the choice; the built-in sound to preview, or an empty URL for "None".
    Q_INVOKABLE QUrl chooseSound(int index);
    Q_INVOKABLE void chooseKind(int index);
    Q_INVOKABLE void setRequiresConfirmation(bool ask);

    // ---- the configuration form; `step` is -1 for the tile's own fields ----
    Q_INVOKABLE void editText(int step, const QString &key, const QString &text);
    Q_INVOKABLE void editNumber(int step, const QString &key, const QString &text);
    Q_INVOKABLE void editChoice(int step, const QString &key, int index);
    Q_INVOKABLE void editValues(int step, const QVariantMap &values); // e.g. a captured hotkey
    // A key-combination field: a hotkey tile's own keys, or a plugin field's text.
    Q_INVOKABLE void editHotkey(int step, const QString &key, const QVariantMap &values);
    Q_INVOKABLE void editSwitch(int step, const QString &key, bool on);
    Q_INVOKABLE void editFolder(int step, const QString &key, const QUrl &folder); // from the folder chooser
    Q_INVOKABLE void setStepKind(int step, int kindIndex);
    Q_INVOKABLE void removeStep(int step);
    Q_INVOKABLE void addStep();

    // ---- the custom picture ----
    Q_INVOKABLE void uploadImage(const QUrl &file);
    Q_INVOKABLE void useDownloadedImage(const QByteArray &bytes); // a GIF from the search
    Q_INVOKABLE void removeCustomImage();

    Q_INVOKABLE void removeTile();
    Q_INVOKABLE void runTest();

Q_SIGNALS:
    void bridgeChanged();
    void selectionChanged();
    void tileChanged();
    void formChanged();
    void imageErrorChanged();
    void testChanged();

private:
    void refresh();
    // Writes the edited tile. `quietForm`: the edit came from one of the form's own
    // text fields, which already show it, so the form is not rebuilt under the typist.
    void store(const Tile &edited, const QString &coalesceKey, bool quietForm = false);
    // The config edit of the tile (step -1) or of one of its macro steps.
    void editConfig(int step, const std::string &key, Json value, bool quietForm);
    void setImageError(const QString &error);
    void setTest(TileRunState status, const QString &message);

    StoreFollower m_follower;
    QString m_deckId;
    QString m_tileId;
    std::optional<Tile> m_tile;
    QVariantList m_form;
    QString m_imageError;
    TileRunState m_testStatus = TileRunState::Idle;
    QString m_testMessage;
    int m_testRun = 0; // a newer run (or another tile) makes an older outcome stale
};

} // namespace orvane::ui
