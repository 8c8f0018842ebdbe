#pragma once
// The desktop's identity as a phone pins it: the SHA-256 of its certificate (DER).
// The pairing link carries it as 64 hex digits ("fp"); people compare it as a short
// verification text of two groups of four digits.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

class QSslCertificate;

namespace orvane {

// 32 bytes; empty for a null certificate.
QByteArray certificateFingerprint(const QSslCertificate &certificate);
// 64 lowercase hex digits.
QString fingerprintText(const QByteArray &fingerprint);
// The fingerprint of 64 hex digits (either case); none for anything else.
std::optional<QByteArray> readFingerprint(QStringView text);
// "1234 5678": the first eight bytes as a number, its last eight digits. Both sides
// show it, so a person can tell at a glance that they see the same certificate.
QString verificationText(const QByteArray &fingerprint);

} // namespace orvane
