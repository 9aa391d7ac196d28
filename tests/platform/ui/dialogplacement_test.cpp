#include "platform/ui/dialogplacement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The frame the dialog has once it is shown, as its modal run starts.
QRect shownFrame(QDialog &dialog)
{
    QRect frame;
    QTimer::singleShot(0, &dialog, [&] {
        frame = dialog.frameGeometry();
        dialog.reject();
    });
    dialog.exec();
    return frame;
}

// A dialog opens over the window it belongs to, with its whole frame, title
// bar included, on the screen, wherever that window is.
TEST(DialogPlacement, DialogsOpenInsideTheScreen)
{
    platform::keepDialogsOnScreen();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize ownerSize(200, 60);
    const struct
    {
        const char *name;
        QPoint owner; // where the owner's frame goes
        QSize dialog;
    } cases[] = {
        { "owner at the top edge", available.topLeft() + QPoint(300, 0), QSize(300, 400) },
        { "owner above the top edge", available.topLeft() + QPoint(300, -150), QSize(300, 400) },
        { "owner in the left upper corner", available.topLeft(), QSize(300, 400) },
        { "owner in the right lower corner",
          available.bottomRight() - QPoint(ownerSize.width(), ownerSize.height()),
          QSize(300, 400) },
        { "owner past the right edge", QPoint(available.right() - 50, available.center().y()),
          QSize(300, 200) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.resize(ownerSize);
        owner.move(c.owner);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QDialog dialog(&owner);
        dialog.resize(c.dialog);
        const QRect frame = shownFrame(dialog);
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_EQ(dialog.size(), c.dialog);
    }
}

// Centred on its owner where the screen allows, and placed again each time
// it is shown; one larger than the screen keeps its title bar on it.
TEST(DialogPlacement, CentredOnItsOwnerAtEachShowing)
{
    platform::keepDialogsOnScreen();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(300, 300);
    owner.move(available.center() - QPoint(150, 150));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QDialog dialog(&owner);
    dialog.resize(100, 80);
    QRect frame = shownFrame(dialog);
    EXPECT_LE((frame.center() - owner.frameGeometry().center()).manhattanLength(), 2);

    owner.move(owner.pos() + QPoint(40, -30));
    QTest::qWait(0);
    frame = shownFrame(dialog);
    EXPECT_LE((frame.center() - owner.frameGeometry().center()).manhattanLength(), 2);

    dialog.resize(available.width() / 2, available.height() + 100);
    frame = shownFrame(dialog);
    EXPECT_EQ(frame.top(), available.top());
    EXPECT_GE(frame.left(), available.left());
}

// A widget that asks for more room once it is shown, as one whose polish
// brings a larger font or whose hint is only known on the screen would.
class GrowsWhenShown : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return m_shown ? QSize(120, 300) : QSize(120, 100); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent *) override
    {
        if (!m_shown) {
            m_shown = true;
            updateGeometry();
        }
    }

private:
    bool m_shown = false;
};

// A dialog that grows as it is first shown is placed on the size it grows
// to, so against the foot of the screen it still ends on it.
TEST(DialogPlacement, ADialogThatGrowsAsItIsShownIsPlacedOnItsGrownSize)
{
    platform::keepDialogsOnScreen();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(200, 60);
    owner.move(available.left() + 100, available.bottom() + 1 - 60);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QDialog dialog(&owner);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new GrowsWhenShown(&dialog));
    QRect frame;
    QTimer::singleShot(0, &dialog, [&] {
        // What the dialog's layout still has to do for its showing.
        QCoreApplication::sendPostedEvents();
        frame = dialog.frameGeometry();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_GE(frame.height(), 300);
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// Where the code puts a dialog itself, it stays.
TEST(DialogPlacement, ADialogPlacedByItsCodeStaysThere)
{
    platform::keepDialogsOnScreen();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(300, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QDialog dialog(&owner);
    dialog.resize(100, 80);
    const QPoint chosen = available.topLeft() + QPoint(20, 30);
    dialog.move(chosen);
    EXPECT_EQ(shownFrame(dialog).topLeft(), chosen);
}

} // namespace
