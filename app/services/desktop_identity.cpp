#include "services/desktop_identity.h"

#include "logging.h"
#include "services/certificate_pin.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <cstdio>
#include <memory>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace orvane {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

template<typename T, void (*Free)(T *)>
struct Freer {
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using BnPtr = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>>;

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, size) : QByteArray();
}

bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A P-256 key and a certificate for it signed by itself, both as PEM; empty on failure.
std::pair<QByteArray, QByteArray> makePemPair()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    X509Ptr certificate(X509_new());
    if (!key || !certificate)
        return {};
    X509 *x = certificate.get();
    // A random serial: two certificates of one machine never look alike to a browser.
    BnPtr serial(BN_new());
    if (!serial || BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1
        || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(x)))
        return {};
    X509_NAME *name = X509_get_subject_name(x);
    const auto *commonName = reinterpret_cast<const unsigned char *>("Orvane desktop");
    if (X509_set_version(x, 2) != 1 || !X509_gmtime_adj(X509_getm_notBefore(x), -24 * 60 * 60)
        || !X509_time_adj_ex(X509_getm_notAfter(x), DesktopIdentity::kValidDays, 0, nullptr)
        || X509_set_pubkey(x, key.get()) != 1
        || X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, commonName, -1, -1, 0) != 1
        || X509_set_issuer_name(x, name) != 1 || !addExtension(x, NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(x, NID_ext_key_usage, "serverAuth") || X509_sign(x, key.get(), EVP_sha256()) <= 0)
        return {};
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    BioPtr certificateBio(BIO_new(BIO_s_mem()));
    if (!keyBio || !certificateBio
        || PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(certificateBio.get(), x) != 1)
        return {};
    return {bioBytes(keyBio.get()), bioBytes(certificateBio.get())};
}

// True when the PEM key is the one the PEM certificate was made for.
bool keyMatches(const QByteArray &keyPem, const QByteArray &certificatePem)
{
    BioPtr keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    BioPtr certificateBio(BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size())));
    if (!keyBio || !certificateBio)
        return false;
    KeyPtr key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    X509Ptr certificate(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
    return key && certificate && X509_check_private_key(certificate.get(), key.get()) == 1;
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A key file is a few hundred bytes; anything large is not ours.
    QByteArray bytes = file.read(64 * 1024);
    return file.error() == QFileDevice::NoError ? std::optional(bytes) : std::nullopt;
}

// Writes `bytes` as `path`, owner-only from the first byte (a new file renamed over).
QString writeOwnerOnly(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.close();
        QFile::remove(temporary);
        return error;
    }
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return QStringLiteral("cannot rename %1").arg(temporary);
    }
    return {};
}

void moveAside(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    const QString aside = path + QStringLiteral(".broken-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, aside))
        QFile::remove(path);
}

} // namespace

DesktopIdentity DesktopIdentity::fromPem(const QByteArray &keyPem, const QByteArray &certificatePem)
{
    DesktopIdentity identity;
    if (!keyMatches(keyPem, certificatePem))
        return identity;
    identity.m_key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    identity.m_certificate = QSslCertificate(certificatePem, QSsl::Pem);
    if (identity.isNull())
        return DesktopIdentity();
    identity.m_fingerprint = certificateFingerprint(identity.m_certificate);
    identity.m_keyPem = keyPem;
    identity.m_certificatePem = certificatePem;
    return identity;
}

DesktopIdentity DesktopIdentity::make()
{
    const auto [keyPem, certificatePem] = makePemPair();
    return fromPem(keyPem, certificatePem);
}

DesktopIdentity DesktopIdentity::loadOrMake(const QString &directory)
{
    const QDir dir(directory);
    const QString keyPath = dir.filePath(kKeyFile);
    const QString certificatePath = dir.filePath(kCertificateFile);
    const bool keyThere = QFileInfo::exists(keyPath);
    const bool certificateThere = QFileInfo::exists(certificatePath);
    if (keyThere || certificateThere) {
        const auto keyPem = readFile(keyPath);
        const auto certificatePem = readFile(certificatePath);
        DesktopIdentity kept = keyPem && certificatePem ? fromPem(*keyPem, *certificatePem) : DesktopIdentity();
        if (!kept.isNull()) {
            // Whatever changed their mode, the key stays its owner's alone.
            QFile::setPermissions(keyPath, kOwnerOnly);
            QFile::setPermissions(certificatePath, kOwnerOnly);
            kept.m_keyFile = keyPath;
            kept.m_certificateFile = certificatePath;
            return kept;
        }
        qCWarning(lcLink).noquote() << "The desktop's identity in" << directory
                                    << "does not load; making a new one (paired phones will pair again)";
        moveAside(keyPath);
        moveAside(certificatePath);
    }
    DesktopIdentity made = make();
    if (made.isNull()) {
        qCWarning(lcLink).noquote() << "Could not make the desktop's identity: links stay unencrypted";
        return made;
    }
    QDir().mkpath(directory);
    QString error = writeOwnerOnly(keyPath, made.m_keyPem);
    if (error.isEmpty())
        error = writeOwnerOnly(certificatePath, made.m_certificatePem);
    if (!error.isEmpty()) {
        QFile::remove(keyPath);
        qCWarning(lcLink).noquote() << "Could not keep the desktop's identity in" << directory << "-" << error
                                    << "(it holds for this run only)";
        return made;
    }
    made.m_keyFile = keyPath;
    made.m_certificateFile = certificatePath;
    return made;
}

QSslConfiguration DesktopIdentity::serverConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_certificate);
    configuration.setPrivateKey(m_key);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

} // namespace orvane
