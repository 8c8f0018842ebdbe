#include "services/certificate_pin.h"

#include <QCryptographicHash>
#include <QSslCertificate>

namespace orvane {

namespace {
constexpr qsizetype kFingerprintBytes = 32;

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
} // namespace

QByteArray certificateFingerprint(const QSslCertificate &certificate)
{
    if (certificate.isNull())
        return {};
    return QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256);
}

QString fingerprintText(const QByteArray &fingerprint) { return QString::fromLatin1(fingerprint.toHex()); }

std::optional<QByteArray> readFingerprint(QStringView text)
{
    if (text.size() != 2 * kFingerprintBytes)
        return std::nullopt;
    for (const QChar c : text)
        if (!isHexDigit(c))
            return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

QString verificationText(const QByteArray &fingerprint)
{
    if (fingerprint.size() < 8)
        return {};
    quint64 number = 0;
    for (int i = 0; i < 8; ++i)
        number = (number << 8) | quint8(fingerprint[i]);
    const quint64 digits = number % 100'000'000;
    return QStringLiteral("%1 %2")
        .arg(digits / 10'000, 4, 10, QLatin1Char('0'))
        .arg(digits % 10'000, 4, 10, QLatin1Char('0'));
}

} // namespace orvane
