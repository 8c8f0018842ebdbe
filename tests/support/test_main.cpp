// Test entry point: a Qt application (offscreen unless told otherwise) around GoogleTest.
#include "support/test_support.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    orvane::test::prepareEnvironment();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
