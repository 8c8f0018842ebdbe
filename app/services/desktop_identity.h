#pragma once
// The desktop's identity: an ECDSA P-256 key pair and a self-signed certificate for it,
// made on first start and kept owner-only (0600) beside preferences.json. The link
// port and the screen stream present the certificate over TLS, and phones pin its
// fingerprint (certificate_pin.h). The private key never leaves its file and this
// object: it is not logged, shown or sent.
#include <QByteArray>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

namespace orvane {

class DesktopIdentity {
public:
    static inline const QString kKeyFile = QStringLiteral("identity-key.pem");
    static inline const QString kCertificateFile = QStringLiteral("identity-certificate.pem");
    // How long the certificate is good for: phones pin it, so it outlives the machine.
    static constexpr int kValidDays = 20 * 365;

    // The identity kept in `directory`, or a new one kept there. Never throws: a pair
    // that does not load is moved aside (".broken-<time>") and replaced; a folder that
    // cannot be written gives an identity for this run only. Both are logged.
    static DesktopIdentity loadOrMake(const QString &directory);
    // A new key pair and certificate, in memory only.
    static DesktopIdentity make();

    bool isNull() const { return m_certificate.isNull() || m_key.isNull(); }
    const QSslCertificate &certificate() const { return m_certificate; }
    const QSslKey &privateKey() const { return m_key; }
    // SHA-256 of the certificate (DER): what phones pin.
    const QByteArray &fingerprint() const { return m_fingerprint; }
    // The files it is kept in; empty when it is not kept (see loadOrMake).
    const QString &keyFile() const { return m_keyFile; }
    const QString &certificateFile() const { return m_certificateFile; }
    // What a TLS server presents with it: this certificate, TLS 1.2 or later, no
    // certificate asked of the peer.
    QSslConfiguration serverConfiguration() const;

private:
    static DesktopIdentity fromPem(const QByteArray &keyPem, const QByteArray &certificatePem);

    QSslCertificate m_certificate;
    QSslKey m_key;
    QByteArray m_fingerprint;
    QByteArray m_keyPem;
    QByteArray m_certificatePem;
    QString m_keyFile;
    QString m_certificateFile;
};

} // namespace orvane
