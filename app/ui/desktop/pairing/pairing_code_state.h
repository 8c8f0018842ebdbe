#pragma once
// What a pairing view shows of the store's code, redrawn every second: the QR code,
// the code's digits, the countdown. Creating one tells the store that someone is
// looking at codes (it then keeps one ready and follows the network address);
// destroying it says they stopped.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class StoreBridge;

class PairingCodeState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")

    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
    // The welcome screen asks for a new code whenever there is none; the pairing
    // dialog only when it opens (a code consumed by a pairing is not replaced behind
    // a dialog that is about to close).
    Q_PROPERTY(bool renewWhenMissing MEMBER m_renewWhenMissing NOTIFY bridgeChanged)

    Q_PROPERTY(bool hasCode READ hasCode NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    // "123 456", or the dash placeholder while expired.
    Q_PROPERTY(QString codeDisplay READ codeDisplay NOTIFY changed)
    // What a screen reader says for the code: its digits, "Code expired" while expired.
    Q_PROPERTY(QString codeSpoken READ codeSpoken NOTIFY changed)
    // "Expires in 42s", or "Code expired — generate a new one".
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)
    // The pairing link for the QR code; "" while there is no code or no known address.
    Q_PROPERTY(QString qrText READ qrText NOTIFY changed)
    // The browser deck's address with the code ("http://host:port/deck#code=123456"):
    // a phone without the app opens it and pairs; "" whenever qrText is.
    Q_PROPERTY(QString browserLink READ browserLink NOTIFY changed)
    // The same address without the code ("http://host:port/deck"), shown as text: it is
    // what a person types, and the page asks for the code shown above it.
    Q_PROPERTY(QString browserAddress READ browserAddress NOTIFY changed)
    // The page's encrypted address ("https://host:port/deck"); "" whenever browserAddress
    // is, or when the desktop has no certificate.
    Q_PROPERTY(QString browserSecureAddress READ browserSecureAddress NOTIFY changed)
    // Neither a QR code nor the expired notice can be shown yet.
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    // Codes have been shown for a while (hintAfterMs) and no phone has linked: the view
    // points at the connection check.
    Q_PROPERTY(bool checkHintShown READ checkHintShown NOTIFY changed)
    Q_PROPERTY(int hintAfterMs MEMBER m_hintAfterMs NOTIFY changed)

public:
    explicit PairingCodeState(QObject *parent = nullptr);
    ~PairingCodeState() override;

    StoreBridge *bridge() const { return m_bridge; }
    void setBridge(StoreBridge *bridge);

    bool hasCode() const;
    bool expired() const;
    int secondsLeft() const;
    QString codeDisplay() const;
    QString codeSpoken() const;
    QString countdownText() const;
    QString qrText() const;
    QString browserLink() const;
    QString browserAddress() const;
    QString browserSecureAddress() const;
    bool waiting() const;
    bool checkHintShown() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void bridgeChanged();
    void changed();

private:
    void open();
    void close();
    void onStoreChanged();
    void askForCodeSoon();

    QPointer<StoreBridge> m_bridge;
    bool m_renewWhenMissing = true;
    bool m_complete = false;
    bool m_open = false;
    QTimer m_tick;
    qint64 m_openedAt = 0;
    int m_hintAfterMs = 60'000;
};

} // namespace orvane::ui
