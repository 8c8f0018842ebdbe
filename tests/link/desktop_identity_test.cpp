// The desktop's key pair and certificate: made once, kept owner-only, the same on
// every start, replaced (and kept aside) when broken; and the fingerprint and
// verification text phones and people compare.
#include "services/certificate_pin.h"
#include "services/desktop_identity.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The file's mode bits, as ls shows them.
unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the openssl program itself says of a PEM certificate file.
QString opensslSays(const QStringList &arguments)
{
    QProcess openssl;
    openssl.start("openssl", arguments);
    openssl.waitForFinished(10000);
    return QString::fromUtf8(openssl.readAllStandardOutput());
}

} // namespace

TEST(DesktopIdentity, IsMadeOnceKeptOwnerOnlyAndTheSameOnTheNextStart)
{
    QTemporaryDir dir;
    ConsoleCapture console;
    const DesktopIdentity first = DesktopIdentity::loadOrMake(dir.path());
    ASSERT_FALSE(first.isNull());
    const QString keyPath = QDir(dir.path()).filePath(DesktopIdentity::kKeyFile);
    const QString certificatePath = QDir(dir.path()).filePath(DesktopIdentity::kCertificateFile);
    EXPECT_EQ(first.keyFile(), keyPath);
    EXPECT_EQ(first.certificateFile(), certificatePath);
    for (const QString &path : {keyPath, certificatePath})
        EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();

    const DesktopIdentity again = DesktopIdentity::loadOrMake(dir.path());
    EXPECT_EQ(again.fingerprint(), first.fingerprint());
    EXPECT_EQ(again.privateKey().toPem(), first.privateKey().toPem());

    // A mode someone widened is narrowed again.
    QFile::setPermissions(keyPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    DesktopIdentity::loadOrMake(dir.path());
    EXPECT_EQ(modeOf(keyPath), 0600u);

    // Nothing of the key reaches the console.
    const QByteArray keyPem = readAll(keyPath);
    ASSERT_TRUE(keyPem.startsWith("-----BEGIN PRIVATE KEY-----"));
    const QList<QByteArray> keyLines = keyPem.split('\n');
    for (const QString &line : console.lines())
        EXPECT_FALSE(line.contains(QString::fromLatin1(keyLines.value(1)))) << line.toStdString();
}

TEST(DesktopIdentity, IsAnEcdsaP256CertificateGoodForTwentyYearsWhoseFingerprintOpensslAgreesWith)
{
    QTemporaryDir dir;
    const DesktopIdentity identity = DesktopIdentity::loadOrMake(dir.path());
    ASSERT_FALSE(identity.isNull());
    const QString text = opensslSays({"x509", "-in", identity.certificateFile(), "-noout", "-text"});
    EXPECT_TRUE(text.contains("id-ecPublicKey")) << text.toStdString();
    EXPECT_TRUE(text.contains("prime256v1")) << text.toStdString();
    EXPECT_TRUE(text.contains("ecdsa-with-SHA256")) << text.toStdString();
    EXPECT_TRUE(text.contains("CA:FALSE")) << text.toStdString();
    const QDateTime until = identity.certificate().expiryDate();
    EXPECT_GT(until, QDateTime::currentDateTimeUtc().addYears(19).addMonths(11));
    EXPECT_TRUE(identity.certificate().isSelfSigned());

    // `openssl x509 -fingerprint -sha256` prints AA:BB:…; the pin is the same bytes.
    QString fingerprint = opensslSays({"x509", "-in", identity.certificateFile(), "-noout", "-fingerprint", "-sha256"});
    fingerprint = fingerprint.section('=', 1).trimmed().remove(':').toLower();
    EXPECT_EQ(fingerprint, fingerprintText(identity.fingerprint()));
    EXPECT_EQ(identity.fingerprint().size(), 32);

    // Two desktops never share one.
    EXPECT_NE(DesktopIdentity::make().fingerprint(), identity.fingerprint());
}

TEST(DesktopIdentity, APairThatDoesNotLoadIsKeptAsideAndReplaced)
{
    struct Case {
        const char *name;
        std::function<void(const QString &key, const QString &certificate)> spoil;
    };
    const std::vector<Case> cases{
        {"key file garbled", [](const QString &key, const QString &) { QFile(key).resize(20); }},
        {"certificate gone", [](const QString &, const QString &certificate) { QFile::remove(certificate); }},
        {"key of another pair",
         [](const QString &key, const QString &) {
             QTemporaryDir other;
             const DesktopIdentity stranger = DesktopIdentity::loadOrMake(other.path());
             QFile::remove(key);
             QFile::copy(stranger.keyFile(), key);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const DesktopIdentity first = DesktopIdentity::loadOrMake(dir.path());
        c.spoil(first.keyFile(), first.certificateFile());
        const DesktopIdentity second = DesktopIdentity::loadOrMake(dir.path());
        ASSERT_FALSE(second.isNull());
        EXPECT_NE(second.fingerprint(), first.fingerprint());
        EXPECT_EQ(DesktopIdentity::loadOrMake(dir.path()).fingerprint(), second.fingerprint());
        const QStringList aside = QDir(dir.path()).entryList({"identity-*.broken-*"}, QDir::Files);
        EXPECT_FALSE(aside.isEmpty());
    }
}

TEST(DesktopIdentity, AFolderThatCannotBeWrittenStillGivesAnIdentityForThisRun)
{
    QTemporaryDir dir;
    const QString blocked = QDir(dir.path()).filePath("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ConsoleCapture console;
    const DesktopIdentity identity = DesktopIdentity::loadOrMake(blocked);
    EXPECT_FALSE(identity.isNull());
    EXPECT_TRUE(identity.keyFile().isEmpty());
    EXPECT_TRUE(console.contains("Could not keep the desktop's identity"));
}

TEST(CertificatePin, FingerprintTextsAndVerificationTexts)
{
    const QByteArray zero(32, '\0');
    QByteArray counting;
    for (int i = 0; i < 32; ++i)
        counting.append(char(i));
    struct Case {
        QByteArray fingerprint;
        QString text;
        QString verification;
    };
    // 0x0001020304050607 = 283686952306183; its last eight digits.
    const std::vector<Case> cases{
        {zero, QString(64, '0'), "0000 0000"},
        {counting, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "5230 6183"},
        {QByteArray(32, char(0xff)), QString(64, 'f'), "0955 1615"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fingerprintText(c.fingerprint), c.text);
        EXPECT_EQ(readFingerprint(c.text), c.fingerprint);
        EXPECT_EQ(readFingerprint(c.text.toUpper()), c.fingerprint);
        EXPECT_EQ(verificationText(c.fingerprint), c.verification);
    }
    for (const QString &bad : {QString(), QString(63, 'a'), QString(65, 'a'), QString(63, 'a') + "g",
                               QString(62, 'a') + ":a", QString(64, ' ')})
        EXPECT_FALSE(readFingerprint(bad)) << bad.toStdString();
    EXPECT_TRUE(verificationText(QByteArray("short")).isEmpty());
}
