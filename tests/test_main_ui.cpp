#include "platform/ui/messagebox.h"
#include "testutil.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests never need a display. Notices of the model reach message
// boxes, as in the programs, so the tests answer both the same way.
int main(int argc, char **argv)
{
    setUpTestPlatform();
    QApplication app(argc, argv);
    platform::showNoticesInMessageBoxes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
