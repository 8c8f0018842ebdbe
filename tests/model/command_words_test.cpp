// The choice fields' word tables: each word names one command and back, so the
// inspector, the executor and the catalogue read a stored word the same way.
#include "models/command_words.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

template<typename Command>
void expectOneWordPerCommand(const CommandWords<Command> &words)
{
    SCOPED_TRACE(words.key);
    QSet<QString> seen;
    for (const CommandWord<Command> &entry : words.table) {
        const QString word = QString::fromLatin1(entry.word);
        EXPECT_FALSE(word.isEmpty());
        EXPECT_FALSE(seen.contains(word)) << entry.word << " names two commands";
        seen.insert(word);
        EXPECT_EQ(words.from(word), entry.command) << entry.word;
        EXPECT_STREQ(words.word(entry.command), entry.word) << "a command with two words";
    }
    EXPECT_EQ(words.from(words.absentWord()), words.absent) << "the word for a missing key is on the table";
    EXPECT_EQ(words.from(words.absentWord().toUpper()), std::nullopt) << "a word matches only in its own case";
    EXPECT_EQ(words.from(QString()), std::nullopt);
}

TEST(CommandWords, EveryTableNamesEachCommandOnce)
{
    expectOneWordPerCommand(kMediaCommands);
    expectOneWordPerCommand(kSystemCommands);
    expectOneWordPerCommand(kObsCommands);
    expectOneWordPerCommand(kSpotifyCommands);
    expectOneWordPerCommand(kZoomCommands);
    expectOneWordPerCommand(kDiscordCommands);
    expectOneWordPerCommand(kSmartHomeProviders);
}

} // namespace
