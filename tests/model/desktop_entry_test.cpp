// Reading the [Desktop Entry] group of .desktop files.
#include "catalog/desktop_entry.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Writes small .desktop texts to a temporary file, reads them back with readDesktopEntry() and
// checks the fields, then tests the unescaping of values by itself. The result is an optional,
// which keeps "no entry" apart from an entry whose fields are empty. The helper uses one file name
// per folder, so a second call in the same test replaces the earlier content, and each text has to
// be read before the next is written.
QString writeTemp(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.path() + "/entry.desktop";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    // The file is flushed and closed by its destructor on return, so the caller reads the full
    // content.
    return path;
}

} // namespace

TEST(DesktopEntry, ReadsTheMainGroup)
{
    QTemporaryDir tmp;
    // The translated Name[de] is not taken for Name, spaces around the equals sign are dropped,
    // and the first plain Name wins over "Second Name".
    const QString path = writeTemp(tmp,
                                   "# A comment\n"
                                   "\n"
                                   "[Desktop Entry]\n"
                                   "Name[de]=Bearbeiter\n"
                                   "Name = Text\\sEditor\n"
                                   "Name=Second Name\n"
                                   "Type=Application\n"
                                   "Icon=/opt/editor/icon.png\n"
                                   "Exec=sh -c \"echo\\shi\" %U\n"
                                   "NoDisplay=true\n"
                                   "Keywords=text;edit;\n"
                                   "\n"
                                   "[Desktop Action new-window]\n"
                                   "Name=New Window\n"
                                   "Hidden=true\n");
    const auto entry = readDesktopEntry(path);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->path, path);
    EXPECT_EQ(entry->name, "Text Editor");
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->icon, "/opt/editor/icon.png");
    // Only the \s escape is decoded; the quotes and the %U stay in the command as written.
    EXPECT_EQ(entry->exec, "sh -c \"echo hi\" %U");
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden); // that Hidden belongs to an action group
}

TEST(DesktopEntry, MainGroupAfterAnotherGroup)
{
    QTemporaryDir tmp;
    const auto entry = readDesktopEntry(
        writeTemp(tmp, "[Other]\nName=Wrong\n[Desktop Entry]\nName=Right\nHidden=true\n"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, "Right");
    EXPECT_TRUE(entry->hidden);
    EXPECT_FALSE(entry->noDisplay);
}

TEST(DesktopEntry, Failures)
{
    QTemporaryDir tmp;
    EXPECT_FALSE(readDesktopEntry(tmp.path() + "/missing.desktop").has_value());
    EXPECT_FALSE(readDesktopEntry(tmp.path()).has_value()); // a folder
    // Keys that stand before a group header do not make an entry.
    EXPECT_FALSE(readDesktopEntry(writeTemp(tmp, "Name=No group\nType=Application\n")).has_value());
    EXPECT_FALSE(readDesktopEntry(writeTemp(tmp, "")).has_value());
    // A group with no usable lines is still an entry, just an empty one.
    const auto empty = readDesktopEntry(writeTemp(tmp, "[Desktop Entry]\nnot a key line\n=novalue\n"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->name.isEmpty());
    EXPECT_TRUE(empty->type.isEmpty());
}

TEST(DesktopEntry, UnescapesStringValues)
{
    // In the file's own terms \s, \n, \t, \r and a doubled backslash are decoded. An unknown
    // escape such as \" keeps both characters, and so does a lone backslash at the end.
    const std::pair<QString, QString> cases[] = {
        {"a\\sb", "a b"},
        {"a\\nb", "a\nb"},
        {"a\\tb", "a\tb"},
        {"a\\rb", "a\rb"},
        {"a\\\\b", "a\\b"},
        {"a\\\"b", "a\\\"b"},
        {"trailing\\", "trailing\\"},
        {"", ""},
    };
    for (const auto &[raw, decoded] : cases)
        EXPECT_EQ(unescapeDesktopValue(raw), decoded) << raw.toStdString();
}
