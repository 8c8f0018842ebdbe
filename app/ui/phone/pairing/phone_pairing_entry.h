#pragma once
// The state and rules behind the phone's pairing screen: which face shows (the
// introduction, the code entry, the QR scanner), the code typed or scanned, the
// address typed or taken from a QR code, and the pairing attempt with the
// messages it ends in. The screen only draws this and calls it.
#include <QColor>
#include "models/link_problem.h"
#include "ui/bridge/store_follower.h"
#include "ui/common/desktop_words.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QStringList>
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
    // The typed address as it reads back: "host", or "host:port" off the usual port.
    Q_PROPERTY(QString manualAddress READ manualAddress NOTIFY stateChanged)
    Q_PROPERTY(bool hasManualHost READ hasManualHost NOTIFY stateChanged)
    Q_PROPERTY(int port READ port NOTIFY stateChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY stateChanged)
    Q_PROPERTY(bool scanned READ scanned NOTIFY stateChanged)
    // The status line above the code: what it is about, and its text.
    Q_PROPERTY(StatusKind statusKind READ statusKind NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(QString addressButtonText READ addressButtonText NOTIFY stateChanged)
    // A desktop's hardware address is remembered and it does not answer now, so
    // waking it may help.
    Q_PROPERTY(bool canWakeMac READ canWakeMac NOTIFY stateChanged)
    // The pairing view opens on the keypad ("Pair a new …", a pairing that ended).
    Q_PROPERTY(bool keypadFirst READ keypadFirst WRITE setKeypadFirst NOTIFY stateChanged)
    // The desktop's words: "Pair with computer", "Wake Vm", "Connecting to Vm...".
    Q_PROPERTY(QString pairButtonText READ pairButtonText NOTIFY stateChanged)
    Q_PROPERTY(QString wakeButtonText READ wakeButtonText NOTIFY stateChanged)
    Q_PROPERTY(QString connectingText READ connectingText NOTIFY stateChanged)
    Q_PROPERTY(QString tagline READ tagline NOTIFY stateChanged)
    Q_PROPERTY(QStringList steps READ steps NOTIFY stateChanged)
    // The code boxes read as "Code, 2 of 6 digits: 1 2".
    Q_PROPERTY(QString codeAccessibleName READ codeAccessibleName NOTIFY stateChanged)
    // Why the last attempt could not reach the computer, until it is dismissed or the
    // next attempt starts: what happened, why that usually is, and what to do.
    Q_PROPERTY(bool problemShown READ problemShown NOTIFY stateChanged)
    Q_PROPERTY(QString problemTitle READ problemTitle NOTIFY stateChanged)
    Q_PROPERTY(QString problemReason READ problemReason NOTIFY stateChanged)
    Q_PROPERTY(QString problemStep READ problemStep NOTIFY stateChanged)
    // Why the phone is not back with its desktop by itself ("This computer's identity
    // changed — pair again"); "" otherwise.
    Q_PROPERTY(QString notice READ notice NOTIFY stateChanged)

public:
    enum class Face { Introduction, CodeEntry, Scanner };
    Q_ENUM(Face)
    // Manual: an address typed (or taken from a QR code); Discovered: a desktop heard
    // on the network; Searching: neither yet.
    // Notice: the desktop ended the pairing ("Pairing expired. Enter a new code.").
    enum class StatusKind { Manual, Discovered, Searching, Notice };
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
    QString manualAddress() const;
    int port() const { return m_port; }
    bool scanning() const { return m_scanning; }
    bool scanned() const { return m_scanned; }
    StatusKind statusKind() const;
    QString statusText() const;
    QString addressButtonText() const;
    bool canWakeMac() const;
    bool keypadFirst() const { return m_keypadFirst; }
    void setKeypadFirst(bool first);
    QString pairButtonText() const;
    QString wakeButtonText() const;
    QString connectingText() const;
    QString tagline() const;
    QStringList steps() const;
    QString codeAccessibleName() const;
    bool problemShown() const;
    QString problemTitle() const { return problemText().title; }
    QString problemReason() const { return problemText().reason; }
    QString problemStep() const { return problemText().nextStep; }
    // The problem as the store keeps it (kind None when there is none to show).
    LinkProblem problem() const;
    QString notice() const;

    // "Pair with Mac": the code entry, with an empty code.
    Q_INVOKABLE void showCodeEntry();
    // The introduction, with the code cleared.
    Q_INVOKABLE void showIntroduction();
    // The keypad's back arrow and "Cancel": back to the deck while the phone holds a
    // pairing (`closed`), else the introduction.
    Q_INVOKABLE void back();
    Q_INVOKABLE void _typeDigit(const QString &digit);
    Q_INVOKABLE void _backspace();
    Q_INVOKABLE void _submitCode();
    Q_INVOKABLE void _startScanner();
    Q_INVOKABLE void _stopScanner();
    Q_INVOKABLE void _onQRCodeScanned(const QString &text);
    // The scanner's other way in: back to the keypad with the address dialog open.
    Q_INVOKABLE void askForAddress();
    // The manual address dialog's "OK": a host, host:port or [IPv6]:port (the port
    // otherwise the usual one); blanks around are dropped, empty removes it. Answers
    // what is wrong with the text ("" when it was taken; nothing changes otherwise).
    Q_INVOKABLE QString setManualAddress(const QString &text);
    // "Wake Mac": the magic packet, and its toast; no answer is awaited.
    Q_INVOKABLE void wakeMac();
    // A key typed on a keyboard on the code entry face: digits and Backspace; true when taken.
    Q_INVOKABLE bool keyPressed(int key, const QString &text);
    // The problem's "OK": it goes until the next attempt fails.
    Q_INVOKABLE void dismissProblem();

Q_SIGNALS:
    void bridgeChanged();
    void stateChanged();
    void paired();
    // Leave for the deck: the person did not pair anew after all.
    void closed();
    // The code entry opens "Connect via IP Address".
    void addressDialogRequested();
    // A message for the shell to show: its text, background and icon glyph.
    void toastRequested(const QString &text, const QColor &background, const QString &glyph);

private:
    struct Target {
        QString host;
        int port = 0;
    };
    AppStore *appStore() const { return m_follower.store(); }
    DesktopWords words() const;
    std::optional<Target> pairingTarget() const;
    void setCode(const QString &code);
    void changed() { Q_EMIT stateChanged(); }
    static QCoro::Task<> pairAndReport(QPointer<PhonePairingEntry> entry, QPointer<AppStore> store, QString code,
                                       Target target, std::optional<QByteArray> fingerprint);
    void finishPairing(bool ok, const std::optional<QString> &error);
    LinkProblemText problemText() const;
    // Discovery has listened for a while and heard no computer.
    bool discoverySilent() const;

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
    // The status line turns from "Searching" to the silent-discovery hint by the clock.
    QTimer m_silenceWatch;
    bool m_silentShown = false;
    bool m_keypadFirst = false;
};

} // namespace orvane::ui
