#include "testutil.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Model tests: painting and fonts need a GUI application, widgets are never
// linked.
int main(int argc, char **argv)
{
    setUpTestPlatform();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
