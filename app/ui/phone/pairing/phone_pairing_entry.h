#pragma once
// The state and rules behind the phone's pairing screen: which face shows (the
// introduction, the code entry, the QR scanner), the code typed or scanned, the
// address typed or taken from a QR code, and the pairing attempt with the
// messages it ends in. The screen only draws this and calls it.
#include <QColor>
#include "ui/bridge/store_follower.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

class StoreBridge;

class PhonePairingEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")

    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)

    Q_PROPERTY(Face face READ face NOTIFY stateChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
    Q_PROPERTY(bool codeEntryShown READ codeEntryShown NOTIFY stateChanged)
    Q_PROPERTY(QString code READ code NOTIFY stateChanged)
    Q_PROPERTY(QString manualHost READ manualHost NOTIFY stateChanged) // "" without one
    Q_PROPERTY(bool hasManualHost READ hasManualHost NOTIFY stateChanged)
    Q_PROPERTY(int port READ port NOTIFY stateChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY stateChanged)
    Q_PROPERTY(bool scanned READ scanned NOTIFY stateChanged)
    // The status line above the code: what it is about, and its text.
    Q_PROPERTY(StatusKind statusKind READ statusKind NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(QString addressButtonText READ addressButtonText NOTIFY stateChanged)
    // A desktop's hardware address is remembered, so it can be woken.
    Q_PROPERTY(bool canWakeMac READ canWakeMac NOTIFY stateChanged)
    // The code boxes read as "Code, 2 of 6 digits: 1 2".
    Q_PROPERTY(QString codeAccessibleName READ codeAccessibleName NOTIFY stateChanged)
    // Why the phone is not back with its desktop by itself ("This computer's identity
    // changed — pair again"); "" otherwise.
    Q_PROPERTY(QString notice READ notice NOTIFY stateChanged)

public:
    enum class Face { Introduction, CodeEntry, Scanner };
    Q_ENUM(Face)
    // Manual: an address typed (or taken from a QR code); Discovered: a desktop heard
    // on the network; Searching: neither yet.
    enum class StatusKind { Manual, Discovered, Searching };
    Q_ENUM(StatusKind)

    static constexpr int kCodeLength = 6;

    explicit PhonePairingEntry(QObject *parent = nullptr);

    StoreBridge *bridge() const { return m_follower.bridge(); }
    void setBridge(StoreBridge *bridge);

    Face face() const;
    bool connecting() const { return m_connecting; }
    bool codeEntryShown() const { return m_codeEntryShown; }
    QString code() const { return m_code; }
    QString manualHost() const { return m_manualHost.value_or(QString()); }
    bool hasManualHost() const { return m_manualHost.has_value(); }
    int port() const { return m_port; }
    bool scanning() const { return m_scanning; }
    bool scanned() const { return m_scanned; }
    StatusKind statusKind() const;
    QString statusText() const;
    QString addressButtonText() const;
    bool canWakeMac() const;
    QString codeAccessibleName() const;
    QString notice() const;

    // "Pair with Mac": the code entry, with an empty code.
    Q_INVOKABLE void showCodeEntry();
    // The back arrow and "Cancel": the introduction, with the code cleared.
    Q_INVOKABLE void showIntroduction();
    Q_INVOKABLE void _typeDigit(const QString &digit);
    Q_INVOKABLE void _backspace();
    Q_INVOKABLE void _submitCode();
    Q_INVOKABLE void _startScanner();
    Q_INVOKABLE void _stopScanner();
    Q_INVOKABLE void _onQRCodeScanned(const QString &text);
    // The manual address dialog's "OK": blanks around are dropped, empty removes it.
    Q_INVOKABLE void setManualAddress(const QString &text);
    // "Wake Mac": the magic packet, and its toast; no answer is awaited.
    Q_INVOKABLE void wakeMac();
    // A key typed on a keyboard on the code entry face: digits and Backspace; true when taken.
    Q_INVOKABLE bool keyPressed(int key, const QString &text);

Q_SIGNALS:
    void bridgeChanged();
    void stateChanged();
    void paired();
    // A message for the shell to show: its text, background and icon glyph.
    void toastRequested(const QString &text, const QColor &background, const QString &glyph);

private:
    struct Target {
        QString host;
        int port = 0;
    };
    AppStore *appStore() const { return m_follower.store(); }
    std::optional<Target> pairingTarget() const;
    void setCode(const QString &code);
    void changed() { Q_EMIT stateChanged(); }
    static QCoro::Task<> pairAndReport(QPointer<PhonePairingEntry> entry, QPointer<AppStore> store, QString code,
                                       Target target, std::optional<QByteArray> fingerprint);
    void finishPairing(bool ok, const std::optional<QString> &error);

    StoreFollower m_follower;
    bool m_connecting = false;
    bool m_codeEntryShown = false;
    QString m_code;
    std::optional<QString> m_manualHost;
    // The certificate fingerprint of the pairing link the manual host came from.
    std::optional<QByteArray> m_fingerprint;
    int m_port;
    bool m_scanning = false;
    bool m_scanned = false;
};

} // namespace orvane::ui
