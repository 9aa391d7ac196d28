#include "gridwright/core/ui/gridcontrol.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts its paints and the squares they covered.
class CountingControl : public TGridControl
{
public:
    using TGridControl::TGridControl;
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        painted += event->region();
        TGridControl::paintEvent(event);
    }
};

// A fill changes squares far faster than a screen can show them, each change
// handed over to the interface thread on its own: while it runs the changed
// squares are repainted together, and none is left out.
TEST(GridControl, AFillsChangesAreRepaintedTogether)
{
    TGrid grid(5, 5, QString());
    CountingControl control(&grid);
    control.SetCellSize(26);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    // The counts below start once the first paint has covered the control.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (QRegion(control.rect()) - control.painted).isEmpty(); }, 30000));

    struct Case
    {
        bool filling;
        const char *what;
    };
    for (const Case &k : { Case { false, "idle" }, Case { true, "filling" } }) {
        control.setFillIdle(!k.filling);
        QCoreApplication::processEvents();
        control.paints = 0;
        control.painted = QRegion();
        constexpr int Changes = 40;
        for (int i = 0; i < Changes; ++i) {
            TSquare &square = *grid.SquareAt(1 + i % 5, 1 + (i / 5) % 5);
            square.Letter = char('A' + i % 26);
            grid.notifySquareChanged(square);
            // One pass of the event loop, as each hand-over gets.
            QCoreApplication::processEvents();
        }
        if (!k.filling) {
            EXPECT_EQ(control.paints, Changes) << k.what;
            continue;
        }
        EXPECT_LT(control.paints, Changes / 2) << k.what;
        // The letters show while the fill runs, every changed square.
        const QPoint lastSquare(4 * 26 + 13, 4 * 26 + 13);
        EXPECT_TRUE(QTest::qWaitFor([&] { return control.painted.contains(lastSquare); }));
        for (int c = 1; c <= 5; ++c) {
            const QPoint middle((c - 1) * 26 + 13, 13);
            EXPECT_TRUE(control.painted.contains(middle)) << "column " << c;
        }
        // A change just before the fill ends shows at once (away from the
        // cursor square, which shows again anyway).
        control.painted = QRegion();
        TSquare &square = *grid.SquareAt(3, 2);
        square.Letter = 'Z';
        grid.notifySquareChanged(square);
        control.setFillIdle(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(control.painted.contains(QPoint(2 * 26 + 13, 26 + 13)));
    }
}

} // namespace
