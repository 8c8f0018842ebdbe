// Launch at login through the XDG autostart entry.
#include "catalog/desktop_entry.h"
#include "host/plugins/launch_at_startup.h"
#include "host/x11/x11_screen_backend.h"
#include "host_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::host;
using orvane::channels::ChannelMessenger;
using orvane::test::HostChannels;

namespace {

const QString kChannel = QStringLiteral("launch_at_startup");

// XDG_CONFIG_HOME points to a temporary folder during each test, so the entry is written there and
// the user's own autostart folder is not touched.
class LaunchAtStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previous); }

    QVariant isEnabled() { return host.call(kChannel, "launchAtStartupIsEnabled"); }
    QVariant setEnabled(const QVariant &argument) { return host.call(kChannel, "launchAtStartupSetEnabled", argument); }
    QString entryPath() const { return config.path() + "/autostart/orvane.desktop"; }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void writeEntry(const QByteArray &text)
    {
        QDir().mkpath(config.path() + "/autostart");
        QFile file(entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A missing file reads as empty, the same as an empty one.
    QByteArray entryBytes() const
    {
        QFile file(entryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir config;
    HostChannels host{std::make_shared<X11ScreenBackend>(":4999")};

private:
    QByteArray m_previous;
};

// Undoes the quoting of one Exec= argument (after the file's value escapes).
QString unquoteExec(const QString &value)
{
    // Text without both quotes gives an empty result, which matches no program path, so a missing
    // quote fails the test.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return {};
    QString out;
    const QString inner = value.mid(1, value.size() - 2);
    // A backslash yields the character after it, and %% yields one %. Both branches step the index
    // once more, so the second character of a pair is not read again: \$ becomes $ and %%f becomes
    // %f.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size())
            out += inner[++i];
        else if (inner[i] == '%' && i + 1 < inner.size() && inner[i + 1] == '%')
            out += inner[i++];
        else
            out += inner[i];
    }
    return out;
}

} // namespace

TEST_F(LaunchAtStartupTest, EnableWritesTheEntryAndDisableRemovesIt)
{
    EXPECT_EQ(isEnabled(), QVariant(false));
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", true}}), QVariant());
    const auto entry = orvane::readDesktopEntry(entryPath());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->name, "Orvane");
    EXPECT_FALSE(entry->hidden);
    EXPECT_EQ(unquoteExec(entry->exec), QCoreApplication::applicationFilePath());
    EXPECT_EQ(entry->icon, "io.github.orvane.Orvane"); // the installed hicolor icon
    EXPECT_EQ(isEnabled(), QVariant(true));

    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", false}}), QVariant());
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_EQ(isEnabled(), QVariant(false));
}

TEST_F(LaunchAtStartupTest, NothingToChangeLeavesTheFileAlone)
{
    // This Exec line differs from the one that enabling writes, so any rewrite would show in the
    // bytes.
    const QByteArray own = "[Desktop Entry]\nType=Application\nName=Orvane\nExec=/opt/orvane --minimized\n";
    writeEntry(own);
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", true}}), QVariant());
    EXPECT_EQ(entryBytes(), own) << "already enabled: not rewritten";

    // The opposite case: disabling without an entry must not fail or create one.
    QFile::remove(entryPath());
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", false}}), QVariant());
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(LaunchAtStartupTest, EntryWrittenForAnotherCopyIsRewrittenForThisOne)
{
    // Written by a build folder's copy, or by an installed one since removed.
    const QString other = "/home/dev/orvane/build/orvane";
    writeEntry(LaunchAtStartup(other).entryText().toUtf8());
    EXPECT_EQ(isEnabled(), QVariant(false)) << "it starts another program";
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", true}}), QVariant());
    auto entry = orvane::readDesktopEntry(entryPath());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(unquoteExec(entry->exec), QCoreApplication::applicationFilePath());
    EXPECT_EQ(isEnabled(), QVariant(true));

    // The form earlier versions wrote, without TryExec= and Icon=.
    writeEntry("[Desktop Entry]\nType=Application\nName=Orvane\nComment=Starts Orvane when you log in\n"
               "Exec=\""
               + other.toUtf8() + "\"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(isEnabled(), QVariant(false));
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", true}}), QVariant());
    EXPECT_EQ(entryBytes(), LaunchAtStartup().entryText().toUtf8());

    // Switched off, no copy starts at login.
    writeEntry(LaunchAtStartup(other).entryText().toUtf8());
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", false}}), QVariant());
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(LaunchAtStartupTest, TryExecNamesTheProgramSoAGoneOneIsSkipped)
{
    for (const QString &program : {QString("/usr/bin/orvane"), QString("/opt/My Apps/orvane\\x"), QString(" lead")}) {
        writeEntry(LaunchAtStartup(program).entryText().toUtf8());
        QFile file(entryPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString tryExec;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n'))
            if (line.startsWith("TryExec="))
                tryExec = orvane::unescapeDesktopValue(line.mid(8).trimmed());
        EXPECT_EQ(tryExec, program);
    }
}

TEST_F(LaunchAtStartupTest, HiddenEntryCountsAsDisabled)
{
    // The file exists but Hidden=true switches it off, so the state cannot be judged by the file's
    // presence. Disabling leaves the file in place, while enabling has to change it.
    writeEntry("[Desktop Entry]\nType=Application\nName=Orvane\nExec=/opt/orvane\nHidden=true\n");
    EXPECT_EQ(isEnabled(), QVariant(false));
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", false}}), QVariant());
    EXPECT_TRUE(QFile::exists(entryPath())) << "disabling a disabled entry does nothing";
    EXPECT_EQ(setEnabled(QVariantMap{{"setEnabledValue", true}}), QVariant());
    EXPECT_EQ(isEnabled(), QVariant(true));
}

TEST_F(LaunchAtStartupTest, MalformedArgumentsAnswerNullAndChangeNothing)
{
    // Only a real bool under "setEnabledValue" counts: 1 and "true" are not converted. The answer
    // is null, as it is after a successful change, so the missing file is what proves that nothing
    // happened.
    for (const QVariant &argument :
         {QVariant(), QVariant(true), QVariant(QStringLiteral("true")), QVariant(QVariantMap{{"setEnabledValue", 1}}),
          QVariant(QVariantMap{{"setEnabledValue", "true"}}), QVariant(QVariantMap{{"enabled", true}})}) {
        EXPECT_EQ(setEnabled(argument), QVariant());
        EXPECT_FALSE(QFile::exists(entryPath()));
    }
    EXPECT_EQ(host.reply(kChannel, "launchAtStartupToggle").kind, ChannelMessenger::Reply::NotImplemented);
}

TEST_F(LaunchAtStartupTest, WriteFailureIsReported)
{
    // A plain file in the folder's place makes the write fail even for root, whom folder
    // permissions would not stop.
    QFile blocker(config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    try {
        setEnabled(QVariantMap{{"setEnabledValue", true}});
        FAIL() << "enabling succeeded without a folder to write to";
    } catch (const orvane::channels::PlatformError &e) {
        EXPECT_EQ(e.code, "LAUNCH_AT_STARTUP_ERROR");
        EXPECT_FALSE(e.message.isEmpty());
    }
    // A failed attempt must not leave the feature reported as enabled.
    EXPECT_EQ(isEnabled(), QVariant(false));
}

TEST(LaunchAtStartupExec, ProgramPathsSurviveQuoting)
{
    // Covers a plain path, a space, characters special to the shell or to Exec= (the %f would
    // otherwise be a field code) and a non-ASCII name.
    for (const QString &program :
         {QStringLiteral("/usr/bin/orvane"), QStringLiteral("/opt/My Apps/orvane"),
          QStringLiteral("/tmp/a$b`c\"d\\e%f;rm -rf ~"), QStringLiteral("/home/zoë/bin/orvane")}) {
        SCOPED_TRACE(program.toStdString());
        const QString value = desktopExecArgument(program);
        // A line break would end the key's line in the entry file.
        EXPECT_FALSE(value.contains('\n'));
        // Two layers are undone in the reverse of the order they were applied: first the escapes
        // of the file's values, then the quoting of the argument.
        EXPECT_EQ(unquoteExec(orvane::unescapeDesktopValue(value)), program);
    }
}
