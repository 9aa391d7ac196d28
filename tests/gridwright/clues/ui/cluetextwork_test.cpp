// What the clue editor's text box does to a long clue while the setter only
// looks at it or moves about in it: Qt finds where the cursor stands in a
// paragraph from its character analysis (grapheme, word and line
// boundaries), and a box that has to analyse the whole clue again for each
// blink of the cursor keeps a processor busy with a clue of a million
// characters.

#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"

#include <QApplication>
#include <QFlags>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QStringView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include <dlfcn.h>

// Qt's character analysis, which Qt Gui calls in Qt Core for every
// paragraph it lays out or finds a place in. Defined here, it stands in for
// Qt's own (the program's definition comes first) and counts the characters
// analysed before handing on.
struct QCharAttributes;
namespace QUnicodeTools {
struct ScriptItem;
enum CharAttributeOption {};
void initCharAttributes(QStringView str, const ScriptItem *items, qsizetype numItems,
                        QCharAttributes *attributes, QFlags<CharAttributeOption> options);
} // namespace QUnicodeTools

namespace {

std::atomic<qint64> charactersAnalysed { 0 };

} // namespace

void QUnicodeTools::initCharAttributes(QStringView str, const ScriptItem *items, qsizetype numItems,
                                       QCharAttributes *attributes,
                                       QFlags<CharAttributeOption> options)
{
    using Analysis = void (*)(QStringView, const ScriptItem *, qsizetype, QCharAttributes *,
                              QFlags<CharAttributeOption>);
    static const auto qts = reinterpret_cast<Analysis>(dlsym(
        RTLD_NEXT,
        "_ZN13QUnicodeTools18initCharAttributesE11QStringViewPKNS_10ScriptItemExP15QCharAttribut"
        "es6QFlagsINS_19CharAttributeOptionEE"));
    charactersAnalysed += str.size();
    qts(str, items, numItems, attributes, options);
}

namespace {

constexpr qsizetype ClueLength = 200'000;

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// CAT across with a long plain clue, CAB down.
std::unique_ptr<TGrid> catGrid()
{
    auto grid = std::make_unique<TGrid>(3, 3, QString());
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    grid->FontNamesChange();
    const char *rows[] = { "CAT", "A##", "B##" };
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            TSquare &square = *grid->SquareAt(c, r);
            if (rows[r - 1][c - 1] == '#')
                grid->MakeBlock(square);
            else
                grid->SetSquareContent(rows[r - 1][c - 1], square);
        }
    }
    QByteArray text;
    for (int i = 1; text.size() < ClueLength; ++i)
        text += 'w' + QByteArray::number(i) + ' ';
    text.truncate(ClueLength);
    auto clue = std::make_unique<TClue>();
    clue->PlainText = true;
    clue->Text = text;
    clue->Format = "3";
    grid->SquareAt(1, 1)->AcrossClue = std::move(clue);
    grid->SquareAt(1, 1)->Flags |= sfAcrossClue;
    grid->CursorPos = QPoint(1, 1);
    grid->Across = true;
    return grid;
}

// Once a long clue is shown, blinking the cursor, clicking in the text and
// moving the cursor in it work on the line at hand, never on the whole clue
// again.
TEST(ClueTextWork, ALongClueIsNotAnalysedAgainWhileTheSetterMovesAboutInIt)
{
    // The cursor blinks every 50 ms.
    const int oldFlashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(100);
    const auto restoreFlashTime
        = qScopeGuard([oldFlashTime] { QApplication::setCursorFlashTime(oldFlashTime); });
    TMainSettings settings;
    TEditDi editor(settings);
    const std::unique_ptr<TGrid> grid = catGrid();
    charactersAnalysed = 0;
    editor.BeginEdit(*grid);
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto *box = editor.findChild<QTextEdit *>(QStringLiteral("ClueText"));
    ASSERT_TRUE(box);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    ASSERT_EQ(box->toPlainText().size(), ClueLength);
    // Showing it lays the clue out.
    box->viewport()->repaint();
    ASSERT_GE(charactersAnalysed, ClueLength) << "the analysis is not watched";
    PaintCounter paints(*box->viewport());

    const struct
    {
        const char *name;
        std::function<void()> act;
    } cases[] = {
        { "the cursor blinks",
          [&paints] {
              // Each blink repaints the cursor; the watchdog only ends a
              // wait for blinks that never come.
              const int before = paints.count;
              ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count >= before + 4; }, 10000));
          } },
        { "a click in the text",
          [box] {
              QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                                QPoint(40, box->viewport()->height() / 2));
          } },
        { "arrow keys",
          [box] {
              QTest::keyClick(box, Qt::Key_Right);
              QTest::keyClick(box, Qt::Key_Down);
          } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        charactersAnalysed = 0;
        c.act();
        box->viewport()->repaint();
        EXPECT_LT(charactersAnalysed, ClueLength);
    }
}

} // namespace
