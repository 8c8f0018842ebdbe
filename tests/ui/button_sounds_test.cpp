// The button sounds: every choice is a built-in, playable, distinct WAV, and the
// committed files are exactly what scripts/make-sounds writes.
#include "ui/tiles/button_sounds.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace orvane::ui;

namespace {

// Reads the built-in sounds back through soundChoices() and soundUrl(), parses them with a small
// RIFF reader and checks their format, length, loudness and samples. The reader fills a Pcm and
// reports trouble as text, so that a failed test can print the reason. soundFiles() leaves out the
// silent first choice, and resourcePath() turns a qrc URL into a path QFile can open. The last
// test runs the generating script into a temporary folder and compares what it wrote with the
// built-in resources, byte for byte.
struct Pcm {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
    QByteArray data;
};

// Walks the RIFF chunks; returns the problem, or an empty text with `pcm` filled.
QString parseWav(const QByteArray &file, Pcm &pcm)
{
    // The header is 12 bytes: the tag, a 32-bit size and the form type. The length is tested
    // first, so the read at offset 4 below stays inside the array.
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return QStringLiteral("not a RIFF/WAVE file");
    // The stated size leaves out the tag and the size field itself: a file of 1044 bytes must say
    // 1036. A cut-off file or one with bytes added fails here.
    if (qFromLittleEndian<quint32>(file.constData() + 4) != quint32(file.size() - 8))
        return QStringLiteral("RIFF size does not match the file");
    bool haveFormat = false;
    // A chunk header takes 8 bytes; fewer than that left at the end finish the walk.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const char *body = file.constData() + at + 8;
        // Tested before the body is touched, so the fmt reads and the data copy below cannot leave
        // the file.
        if (at + 8 + qsizetype(size) > file.size())
            return QStringLiteral("chunk ") + QString::fromLatin1(id) + QStringLiteral(" runs past the end");
        if (id == "fmt " && size >= 16) {
            pcm.format = qFromLittleEndian<quint16>(body);
            pcm.channels = qFromLittleEndian<quint16>(body + 2);
            pcm.rate = qFromLittleEndian<quint32>(body + 4);
            pcm.byteRate = qFromLittleEndian<quint32>(body + 8);
            pcm.blockAlign = qFromLittleEndian<quint16>(body + 12);
            pcm.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // Without a fmt chunk first, the samples would come back with a rate and width of
            // zero. The walk ends at the first data chunk, so nothing after it is looked at.
            if (!haveFormat)
                return QStringLiteral("data before fmt");
            pcm.data = QByteArray(body, size);
            return {};
        }
        // RIFF pads a chunk of odd length with one byte that its size does not count: size 5 moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return QStringLiteral("no data chunk");
}

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString resourcePath(const QUrl &url) { return QLatin1Char(':') + url.path(); }

QList<SoundChoice> soundFiles()
{
    // Relies on "None" being the first choice, which ChoicesAreListedInOrder pins down.
    QList<SoundChoice> files = soundChoices();
    files.removeFirst(); // "None"
    return files;
}

} // namespace

TEST(ButtonSounds, ChoicesAreListedInOrder)
{
    QStringList shown;
    for (const SoundChoice &choice : soundChoices())
        shown << choice.value + QLatin1Char('=') + choice.label;
    // One joined text catches a missing, extra, renamed or moved choice at once. It starts with
    // "=" because the value of "None" is empty.
    EXPECT_EQ(shown.join(QLatin1Char('|')),
              "=None|beep.wav=Beep|chime.wav=Chime|click.wav=Click|pop.wav=Pop|coin.wav=Coin (Retro)|"
              "jump.wav=Jump (Retro)|powerup.wav=Powerup (Retro)|buzzer.wav=Buzzer (Error)");
}

TEST(ButtonSounds, NoneAndForeignPathsHaveNoSound)
{
    EXPECT_TRUE(soundUrl(QString()).isEmpty());
    EXPECT_TRUE(soundUrl("../logo.png").isEmpty());
    EXPECT_EQ(soundUrl("beep.wav"), QUrl("qrc:/assets/sounds/beep.wav"));
}

TEST(ButtonSounds, EverySoundIsAShortCleanMonoWav)
{
    for (const SoundChoice &choice : soundFiles()) {
        SCOPED_TRACE(choice.value.toStdString());
        const QByteArray file = readAll(resourcePath(soundUrl(choice.value)));
        ASSERT_FALSE(file.isEmpty()) << "not built in";
        Pcm pcm;
        const QString problem = parseWav(file, pcm);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

        EXPECT_EQ(pcm.format, 1) << "PCM";
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.bits, 16);
        EXPECT_TRUE(pcm.rate == 22050 || pcm.rate == 44100) << pcm.rate;
        // One channel of 16 bits makes 2 bytes a frame, so 22050 frames a second need a byte rate
        // of 44100.
        EXPECT_EQ(pcm.blockAlign, 2);
        EXPECT_EQ(pcm.byteRate, pcm.rate * 2);
        ASSERT_EQ(pcm.data.size() % 2, 0);

        // At 22050 samples a second the limits mean 1103 to 13230 samples.
        const double seconds = double(pcm.data.size() / 2) / pcm.rate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 0.6);

        const qsizetype count = pcm.data.size() / 2;
        // Guards the read of sample(count - 1) below, which would start before the data if there
        // were no samples.
        ASSERT_GT(count, 0);
        // Widened to int before std::abs, so that -32768 has a positive counterpart.
        auto sample = [&](qsizetype i) { return int(qFromLittleEndian<qint16>(pcm.data.constData() + 2 * i)); };
        int peak = 0;
        for (qsizetype i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(sample(i)));
        // The bounds work out as 4096 and 31128, both excluded.
        EXPECT_GT(peak, 32768 / 8) << "audible";
        EXPECT_LT(peak, 32767 * 95 / 100) << "headroom below full scale";
        // Faded in and out: no step at either end that would click.
        EXPECT_LT(std::abs(sample(0)), 1000);
        EXPECT_LT(std::abs(sample(count - 1)), 1000);
    }
}

TEST(ButtonSounds, TheSoundsDiffer)
{
    const QList<SoundChoice> files = soundFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Starting at i + 1 compares each pair once: 8 sounds make 28 pairs.
        for (qsizetype j = i + 1; j < files.size(); ++j) {
            SCOPED_TRACE((files[i].value + QStringLiteral(" vs ") + files[j].value).toStdString());
            Pcm a;
            Pcm b;
            ASSERT_TRUE(parseWav(readAll(resourcePath(soundUrl(files[i].value))), a).isEmpty());
            ASSERT_TRUE(parseWav(readAll(resourcePath(soundUrl(files[j].value))), b).isEmpty());
            // Only the samples count, so two files that differ in their headers alone would still
            // fail.
            EXPECT_NE(a.data, b.data);
        }
    }
}

TEST(ButtonSounds, TheScriptRewritesTheCommittedFilesExactly)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString sourceDir = QStringLiteral(ORVANE_SOURCE_DIR);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    QProcess script;
    script.start(python, {QDir(sourceDir).filePath("scripts/make-sounds"), out.path()});
    // Also false when the script could not be started; errorString() then says why. The exit code
    // is looked at last because it means something only after a normal exit.
    ASSERT_TRUE(script.waitForFinished(60000)) << script.errorString().toStdString();
    ASSERT_EQ(script.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    QStringList written = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    QStringList expected;
    for (const SoundChoice &choice : soundFiles())
        expected << choice.value;
    // The choices come in menu order but the folder listing is sorted by name, so both sides must
    // be sorted. A file the script writes beyond the choices fails the comparison too.
    expected.sort();
    EXPECT_EQ(written, expected);
    for (const QString &name : expected) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray built = readAll(resourcePath(soundUrl(name)));
        // Without this, two files that could not be read would count as equal below.
        EXPECT_FALSE(built.isEmpty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole sound files.
        EXPECT_TRUE(readAll(QDir(out.path()).filePath(name)) == built);
    }
}
