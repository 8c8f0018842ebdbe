// The ".env" asset: key=value lines into the environment; start-up needs it.
#include "ui/app/env_asset.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::ui;

// Has loadEnvironmentAsset read key=value lines into the process environment and checks them with
// Qt's own getters. An empty result means success; otherwise it holds a message.
TEST(EnvAsset, LoadsKeyValueLinesWithoutOverridingTheEnvironment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(".env");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A line is split at its first "=" only, so the quoted value keeps its own: three = 3. Spaces
    // around the key and value, the quotes and a leading "export" are dropped.
    file.write("# comment\n"
               "\n"
               "ORVANE_TEST_PLAIN=one\n"
               "  ORVANE_TEST_SPACED = two words  \n"
               "ORVANE_TEST_QUOTED=\"three = 3\"\n"
               "export ORVANE_TEST_EXPORTED='four'\n"
               "ORVANE_TEST_EMPTY=\n"
               "not a pair\n"
               "=orphan\n"
               "ORVANE_TEST_KEPT=from-asset\n");
    file.close();
    qputenv("ORVANE_TEST_KEPT", "from-shell");

    EXPECT_EQ(loadEnvironmentAsset(path), std::nullopt);

    EXPECT_EQ(qEnvironmentVariable("ORVANE_TEST_PLAIN"), "one");
    EXPECT_EQ(qEnvironmentVariable("ORVANE_TEST_SPACED"), "two words");
    EXPECT_EQ(qEnvironmentVariable("ORVANE_TEST_QUOTED"), "three = 3");
    EXPECT_EQ(qEnvironmentVariable("ORVANE_TEST_EXPORTED"), "four");
    // An empty value still sets the variable, which reading it back could not show.
    EXPECT_TRUE(qEnvironmentVariableIsSet("ORVANE_TEST_EMPTY"));
    EXPECT_EQ(qEnvironmentVariable("ORVANE_TEST_KEPT"), "from-shell");
}

TEST(EnvAsset, MissingAssetIsReported)
{
    const auto problem = loadEnvironmentAsset(":/assets/no-such.env");
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains("no-such.env"));
}

TEST(EnvAsset, TheBuiltInAssetIsThere)
{
    // A value already set would win over the asset's.
    qunsetenv("ORVANE_ENV");
    EXPECT_EQ(loadEnvironmentAsset(), std::nullopt);
    EXPECT_EQ(qEnvironmentVariable("ORVANE_ENV"), "production");
}
