/*
 * Tests the print preview that shows each puzzle type's sheet and key. The fixture attaches every
 * generator, Create fills the list, and Show Puzzle or Show Key builds a PageComposer document
 * that Preview pages through, zooms and prints. Dialogs, pickers and the printer check are
 * replaced through std::function members (runPrintOptions, choosePdfFile, chooseColor,
 * runPageSetup, chooseListFile, printerInstalled), and ScopedMessageAnswers records every message
 * box. The tests cover when a sheet is built again or withdrawn, the zoom range, margins from
 * Printer Setup, page navigation, the print options dialog, and PDF output, including a failure on
 * a full disk.
 */
#include "letterloom/core/letterloom1.h"
#include "letterloom/core/listedits.h"
#include "letterloom/gui/lqm.h"
#include "letterloom/gui/lqmcrossword.h"
#include "letterloom/gui/lqmwordpuzzles.h"
#include "letterloom/gui/preview.h"
#include "letterloom/gui/printoptions.h"
#include "letterloom/gui/uiforms.h"
#include "platform/ui/messagebox.h"
#include "tests/letterloom/core/listfixture.h"
#include "tests/letterloom/core/sheetfixture.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QSettings>
#include <QTextBrowser>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Seven words, enough for the four-word minimum of the crossword and the match.
const QStringList Castle = { "CASTLE", "STONE", "TOWER", "MOAT", "KEEP", "GATE", "WALL" };

// The main window with every generator attached, over a list of the given
// words, each defined as "means WORD".
class PreviewTest : public ListTest
{
protected:
    // Each definition is "means WORD". The list case looks for "means CASTLE", and the PDF test
    // counts "means WORD79".
    void open(const QStringList &words)
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        QList<WordRecord> records;
        for (const QString &word : words)
            records << rec(word, QStringLiteral("means ") + word);
        list.ListPath = writeList(QStringLiteral("L.DAT"), datBytes(records));
        window = std::make_unique<LQM>(list);
        window->runWelcome = [] { return false; };
        ASSERT_TRUE(list.LoadWordList());
        attachCrossword(*window);
        // Both generator groups are attached to the same window, so any type can be selected.
        attachWordPuzzles(*window);
    }

    // Each type maps to the button handler that selects it.
    void select(PuzzleType type)
    {
        switch (type) {
        case PuzzleType::WordSearch:
            window->WSType_Click();
            break;
        case PuzzleType::Crossword:
            window->CWType_Click();
            break;
        case PuzzleType::Match:
            window->MatchType_Click();
            break;
        case PuzzleType::Quiz:
            window->QuizType_Click();
            break;
        case PuzzleType::List:
            window->ListType_Click();
            break;
        }
    }

    // Selects the type and makes its puzzle, answering the closing question.
    void create(PuzzleType type, QMessageBox::StandardButton answer = QMessageBox::No)
    {
        select(type);
        // The list type is shown straight from the loaded list, so no Create runs and no closing
        // question appears.
        if (type == PuzzleType::List)
            return;
        platform::ScopedMessageAnswers answers({ answer });
        window->CreateCommand_Click();
        // Exactly one message is expected, the closing question. On failure, the joined texts show
        // what came instead.
        ASSERT_EQ(answers.texts().size(), 1) << answers.texts().join('|').toStdString();
    }

    // Returns null until the window has opened a preview; tests assert non-null where it matters.
    Preview *preview() const { return window->preview(); }
    QString text() const { return preview()->document().documentText(); }
    bool enabled(const char *name) const
    {
        // Buttons are found by object name inside the preview.
        return preview()->findChild<QPushButton *>(QLatin1String(name))->isEnabled();
    }

    Letterloom1 list;
    std::unique_ptr<LQM> window;
};

} // namespace

TEST_F(PreviewTest, ShowPuzzleAndShowKeyOpenThePreviewOnTheSheetOfEachType)
{
    open(Castle);
    const struct
    {
        PuzzleType type;
        QString puzzleMark; // only on the puzzle
        QString sharedMark; // on both
    } cases[] = {
        { PuzzleType::WordSearch, " _", QString() },
        { PuzzleType::Crossword, "Across Clues:", QString() },
        { PuzzleType::Match, "Write the number of the word's definition next to the word.",
          "Definitions" },
        { PuzzleType::Quiz, "Write the word on the line.", "Definition" },
        { PuzzleType::List, QString(), "means CASTLE" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        create(c.type);
        window->ShowPuzzleCommand_Click();
        // Show Puzzle must have opened the preview on the first pass of the loop.
        ASSERT_NE(preview(), nullptr);
        EXPECT_TRUE(preview()->isVisible());
        // The crossword's clues may go on below the picture on a second page.
        const int pages = preview()->document().pageCount();
        if (c.type != PuzzleType::Crossword) {
            EXPECT_EQ(pages, 1);
        }
        EXPECT_EQ(preview()->windowTitle(),
                  QStringLiteral("Print Preview: Page 1 of %1").arg(pages));
        // Next is enabled only when there is a second page. Previous is never enabled on page 1.
        EXPECT_EQ(enabled("NextPageCommand"), pages > 1);
        EXPECT_FALSE(enabled("PreviousPageCommand"));
        const QString puzzle = text();
        // Word search cells hold letters on the puzzle, so its mark is checked only on the key
        // below.
        if (c.type != PuzzleType::WordSearch && !c.puzzleMark.isEmpty()) {
            EXPECT_TRUE(puzzle.contains(c.puzzleMark));
        }
        if (!c.sharedMark.isEmpty()) {
            EXPECT_TRUE(puzzle.contains(c.sharedMark));
        }
        // The widget's page count must match the composed document, so every page is shown.
        EXPECT_EQ(preview()->vsPrinter()->pageCount(), pages);

        if (c.type == PuzzleType::List)
            continue; // the list has no key
        window->ShowKeyCommand_Click();
        const QString key = text();
        if (c.type == PuzzleType::WordSearch)
            EXPECT_TRUE(key.contains(c.puzzleMark)); // the key shows empty cells
        else
            EXPECT_FALSE(key.contains(c.puzzleMark));
        if (!c.sharedMark.isEmpty()) {
            EXPECT_TRUE(key.contains(c.sharedMark));
        }
    }
}

TEST_F(PreviewTest, YesToTheClosingQuestionShowsThePuzzle)
{
    open(Castle);
    // Yes to the closing question opens the preview on the puzzle, not the key.
    create(PuzzleType::Crossword, QMessageBox::Yes);
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->isVisible());
    EXPECT_FALSE(list.ShowKey);
    ASSERT_FALSE(preview()->document().pages().at(0).items.isEmpty());
    // The first item on page 1 is the crossword picture; the clues follow as text.
    EXPECT_EQ(preview()->document().pages().at(0).items.at(0).kind, PageItem::Kind::Picture);
    EXPECT_TRUE(text().contains(QStringLiteral("Across Clues:")));
}

// However the preview is asked for, a minimised one comes back, as large
// as it was.
TEST_F(PreviewTest, AMinimisedPreviewComesBackWhenAskedFor)
{
    open(Castle);
    create(PuzzleType::Crossword);
    window->ShowPuzzleCommand_Click();
    ASSERT_NE(preview(), nullptr);
    const struct
    {
        const char *name;
        // Each way of asking for the preview is tried from the normal state and from the maximised
        // state.
        std::function<void()> ask;
    } asks[] = {
        { "Show Puzzle", [&] { window->ShowPuzzleCommand_Click(); } },
        { "Show Key", [&] { window->ShowKeyCommand_Click(); } },
        { "view it now? Yes", [&] { create(PuzzleType::Crossword, QMessageBox::Yes); } },
    };
    for (const bool maximised : { false, true }) {
        for (const auto &a : asks) {
            SCOPED_TRACE(std::string(a.name) + (maximised ? ", maximised" : ""));
            if (maximised)
                preview()->showMaximized();
            else
                preview()->showNormal();
            // Minimising follows showNormal or showMaximized, so the state to restore is known for
            // the check below.
            preview()->showMinimized();
            ASSERT_TRUE(preview()->isMinimized());
            a.ask();
            EXPECT_TRUE(preview()->isVisible());
            EXPECT_FALSE(preview()->isMinimized());
            // The preview must return to the state it had before it was minimised, maximised or
            // not.
            EXPECT_EQ(preview()->isMaximized(), maximised);
        }
    }
}

TEST_F(PreviewTest, ZoomStartsAtFiftyAndStaysWithinTwentyFiveAndTwoHundred)
{
    open(Castle);
    create(PuzzleType::Quiz);
    window->ShowPuzzleCommand_Click();
    // A freshly opened preview starts at 50 %.
    EXPECT_EQ(preview()->ZoomPercent, 50);
    // Zoom in doubles and zoom out halves, clamped to 25 and 200. From 50 the steps give 100, 200,
    // 200 at the top, then 100, 50, 25, 25 at the bottom, and 50 again.
    const struct
    {
        bool in;
        int zoom;
    } steps[] = { { true, 100 }, { true, 200 }, { true, 200 }, { false, 100 },
                  { false, 50 }, { false, 25 }, { false, 25 }, { true, 50 } };
    for (const auto &s : steps) {
        if (s.in)
            preview()->ZoomInCommand_Click();
        else
            preview()->ZoomOutCommand_Click();
        EXPECT_EQ(preview()->ZoomPercent, s.zoom);
        // The print widget's zoom factor is the percentage over 100, for example 200 gives 2.0.
        EXPECT_DOUBLE_EQ(preview()->vsPrinter()->zoomFactor(), s.zoom / 100.0);
    }
    // Resizing and showing again keep the zoom the user chose.
    preview()->resize(preview()->width() + 50, preview()->height() + 40);
    preview()->hide();
    window->ShowPuzzleCommand_Click();
    // After the resize, hide and show, ZoomPercent must still be the 50 left by the last step.
    EXPECT_EQ(preview()->ZoomPercent, 50);
}

TEST_F(PreviewTest, TheSheetIsBuiltAgainOnlyWhenWhatItShowsChanged)
{
    open(Castle);
    create(PuzzleType::WordSearch);
    window->ShowPuzzleCommand_Click();
    // A rebuilt word search is expected to differ in its filler letters, so comparing texts shows
    // whether the sheet was built again.
    const QString first = text();
    // Showing and activating again keeps the filler letters.
    window->ShowPuzzleCommand_Click();
    // Showing and activating again must not rebuild while nothing the sheet shows has changed.
    preview()->Form_Activate();
    EXPECT_EQ(text(), first);

    // A new title is a new sheet with the same grid, and so is the puzzle
    // shown again after its key.
    window->ui->TitleTextBox->setText(QStringLiteral("Castles"));
    // The new title makes Form_Activate build again: the title comes first as its own line, and
    // the grid is unchanged.
    preview()->Form_Activate();
    EXPECT_EQ(text(), QStringLiteral("Castles\n") + first);
    window->ShowKeyCommand_Click();
    // The key replaces the puzzle text; showing the puzzle afterwards builds it again with the
    // same grid.
    EXPECT_NE(text(), QStringLiteral("Castles\n") + first);
    window->ShowPuzzleCommand_Click();
    EXPECT_EQ(text(), QStringLiteral("Castles\n") + first);

    // So is a new run; the size typed since does not count, the grid's does.
    window->ui->ArrayDim->setText(QStringLiteral("12"));
    {
        platform::ScopedMessageAnswers answers({ QMessageBox::No });
        // A new run at 12 cells; its closing question is answered No.
        window->CreateCommand_Click();
    }
    // Changing ArrayDim after the run must not change the key, which follows the grid of the run.
    window->ui->ArrayDim->setText(QStringLiteral("20"));
    window->ShowKeyCommand_Click();
    // Thirteen lines are expected: the title line and 12 grid rows. The 24 characters of the last
    // line are two per cell over 12 cells.
    const QStringList lines = preview()->document().pageLines(0);
    ASSERT_GE(lines.size(), 13);
    EXPECT_EQ(lines.at(12).size(), 24);
    EXPECT_EQ(lines.size(), 13);
}

// Whatever withdraws the sheet an open preview shows also closes the
// preview; activated or asked to print afterwards, it builds and prints
// nothing, where it built the selected type from whatever the arrays held:
// an empty match, a word search read from the crossword's grid.
TEST_F(PreviewTest, AnOpenPreviewGoesWithItsSheetAndBuildsNoOther)
{
    // A second list of four words, used by the case that opens another list.
    const QString other = home.file(QStringLiteral("OTHER.DAT"));
    ASSERT_TRUE(writeWholeFile(
        other,
        datBytes({ rec("LION", "a big cat"), rec("TIGER", "striped"),
                   rec("ZEBRA", "a striped horse"), rec("HIPPO", "lives in rivers") })));
    const struct
    {
        const char *name;
        std::function<void()> withdraw;
        // How many message boxes the withdrawing step itself shows, checked separately from the
        // closing question.
        int messages; // the message boxes the step shows
    } cases[] = {
        { "Word Definition Match chosen", [&] { window->MatchType_Click(); }, 0 },
        { "Word Search chosen", [&] { window->WSType_Click(); }, 0 },
        { "Vocabulary List chosen", [&] { window->ListType_Click(); }, 0 },
        { "Crossword chosen again", [&] { window->CWType_Click(); }, 0 },
        { "another list opened",
          [&] {
              // The file picker is replaced, so Open loads OTHER.DAT without a dialog.
              window->chooseListFile = [&](QWidget *) { return other; };
              window->OpenMenu_Click();
          },
          0 },
        { "the list edited",
          [&] {
              ListEdits edits(list);
              edits.addEntry(QStringLiteral("YAK"), QStringLiteral("hairy"));
              // The edit is applied through ListEdits and must finish successfully through
              // leaveEditor.
              ASSERT_TRUE(edits.leaveEditor());
          },
          0 },
        { "a run refused",
          [&] {
              // Three cells is too small for any word of Castle, so Create refuses with one
              // message.
              window->ui->ArrayDim->setText(QStringLiteral("3"));
              window->CreateCommand_Click();
          },
          1 },
        { "a run that makes nothing",
          [&] {
              // A generator whose work does nothing: Create runs but leaves no puzzle, and one
              // message follows.
              GeneratorSpec nothing;
              nothing.work = [](Letterloom1 &, RunContext &) {};
              window->setGenerator(PuzzleType::Crossword, nothing);
              window->CreateCommand_Click();
          },
          1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens, which makes a new window and list state before the crossword preview
        // is shown.
        open(Castle);
        create(PuzzleType::Crossword);
        window->ShowPuzzleCommand_Click();
        ASSERT_TRUE(preview()->isVisible());
        // The text kept here is compared below to show that nothing was built afterwards.
        const QString shown = text();
        {
            platform::ScopedMessageAnswers answers;
            c.withdraw();
            EXPECT_EQ(answers.texts().size(), c.messages)
                << answers.texts().join('|').toStdString();
        }
        // The withdrawing step must have closed the preview.
        EXPECT_FALSE(preview()->isVisible());

        int printRuns = 0;
        // Counts calls and cancels. Zero calls shows that Print did not reach the options dialog
        // without a sheet.
        preview()->runPrintOptions = [&](PrintOptions &) {
            ++printRuns;
            return false;
        };
        preview()->Form_Activate();
        preview()->PrintCommand_Click();
        EXPECT_FALSE(preview()->isVisible());
        EXPECT_EQ(printRuns, 0);
        // The document still holds what was shown before the sheet was withdrawn.
        EXPECT_EQ(text(), shown);
    }
}

// On a white background only the black outlines mark the crossword's boxes.
// The preview shows the page at a fraction of the picture's pixels, where a
// thin line of the picture could fall between the screen's pixels: at 50 %
// and 100 % every box edge in sight must still be dark on the screen.
TEST_F(PreviewTest, TheCrosswordsBoxesHaveTheirBordersAtEveryZoom)
{
    open(Castle);
    // The colour picker is replaced to return white, and Select Color applies it.
    window->chooseColor = [](const QColor &, QWidget *) { return QColor(Qt::white); };
    window->SelectColorCommand_Click();
    create(PuzzleType::Crossword);
    window->ShowPuzzleCommand_Click();
    // A fixed size keeps the visible part of the page the same from run to run.
    preview()->resize(900, 1000);
    // BMPBoxes holds the letter boxes' rectangles within the picture.
    const QList<QRect> boxes = window->BMPBoxes;
    ASSERT_FALSE(boxes.isEmpty());
    const PageItem picture = preview()->document().pages().at(0).items.at(0);
    ASSERT_EQ(picture.kind, PageItem::Kind::Picture);
    auto *view = preview()->vsPrinter()->findChild<QGraphicsView *>();
    for (const int zoom : { 50, 100 }) {
        SCOPED_TRACE(zoom);
        // ZoomPercent starts at 50, so the first pass needs no click and the second doubles it
        // once to 100.
        if (preview()->ZoomPercent < zoom)
            preview()->ZoomInCommand_Click();
        ASSERT_EQ(preview()->ZoomPercent, zoom);
        // Lets the view repaint at the new zoom before the viewport is grabbed.
        QApplication::processEvents();
        const QImage screen = view->viewport()->grab().toImage();
        // The first page's top left corner on the screen, and the screen's
        // pixels to a twip of the page.
        QGraphicsItem *page = nullptr;
        // The scene item highest on the screen is taken as the first page.
        for (QGraphicsItem *item : view->scene()->items())
            if (!page || item->scenePos().y() < page->scenePos().y())
                page = item;
        ASSERT_NE(page, nullptr);
        const QPointF corner = view->mapFromScene(page->scenePos());
        // Page coordinates are twips, 1440 per inch. At 100 % and 96 logical dpi one twip is
        // 96/1440, about 0.067 pixels, so an inch spans 96 pixels; at 50 % it spans 48.
        const double scale = zoom / 100.0 * view->logicalDpiX() / 1440;
        const auto onScreen = [&](double x, double y) { return corner + QPointF(x, y) * scale; };
        // Looks at five pixels, from 2 before the edge to 2 after it, perpendicular to the edge,
        // and counts a grey level below 128 as dark.
        const auto darkNear = [&](QPointF at, bool across) {
            for (int d = -2; d <= 2; ++d) {
                // A horizontal edge (across) is probed up and down; a vertical one left and right.
                const QPoint p = (at + (across ? QPointF(0, d) : QPointF(d, 0))).toPoint();
                if (screen.rect().contains(p) && qGray(screen.pixel(p)) < 128)
                    return true;
            }
            return false;
        };
        int edges = 0;
        for (QRectF box : boxes) {
            // The box is moved from the picture's origin to the picture item's top left on the
            // page.
            box.translate(picture.rect.topLeft());
            const struct
            {
                QPointF middle;
                bool across;
            } sides[] = {
                { onScreen(box.center().x(), box.top()), true },
                { onScreen(box.center().x(), box.bottom()), true },
                { onScreen(box.left(), box.center().y()), false },
                { onScreen(box.right(), box.center().y()), false },
            };
            for (const auto &side : sides) {
                // Edge midpoints within 2 pixels of the screen border are skipped, because
                // darkNear probes 2 pixels to each side.
                if (!screen.rect().adjusted(2, 2, -2, -2).contains(side.middle.toPoint()))
                    continue;
                ++edges;
                EXPECT_TRUE(darkNear(side.middle, side.across))
                    << "box at " << box.x() << "," << box.y() << " side at " << side.middle.x()
                    << "," << side.middle.y();
            }
        }
        // At least eight checked edges, two boxes' worth, so the test cannot pass by checking
        // nothing on screen.
        EXPECT_GE(edges, 8);
    }
}

// Printer Setup starts at one-inch margins, and every sheet and key lays out
// between the margins chosen there: its text, its grid and its picture.
TEST_F(PreviewTest, SheetsLayOutBetweenTheMarginsOfPrinterSetup)
{
    open(Castle);
    // 72 points is one inch on each side.
    EXPECT_EQ(window->printer()->pageLayout().margins(QPageLayout::Point),
              QMarginsF(72, 72, 72, 72));
    create(PuzzleType::List);
    window->ShowPuzzleCommand_Click();
    const PageGeometry page = preview()->document().page();
    // The document keeps margins in twips, so one inch is 1440.
    EXPECT_EQ(QMarginsF(page.marginLeft, page.marginTop, page.marginRight, page.marginBottom),
              QMarginsF(1440, 1440, 1440, 1440));

    // As the dialog's OK leaves them: 1.5 inches left, 0.75 top, 2 right,
    // 1.25 bottom.
    ASSERT_TRUE(window->printer()->setPageMargins(QMarginsF(108, 54, 144, 90), QPageLayout::Point));
    for (const PuzzleType type : { PuzzleType::List, PuzzleType::WordSearch, PuzzleType::Crossword,
                                   PuzzleType::Match, PuzzleType::Quiz }) {
        for (const bool key : { false, true }) {
            SCOPED_TRACE(testing::Message() << int(type) << (key ? " key" : " puzzle"));
            create(type);
            // The list has no key, so it is shown as a puzzle in both passes.
            if (key && type != PuzzleType::List)
                window->ShowKeyCommand_Click();
            else
                window->ShowPuzzleCommand_Click();
            const PageComposer &doc = preview()->document();
            EXPECT_EQ(QMarginsF(doc.page().marginLeft, doc.page().marginTop, doc.page().marginRight,
                                doc.page().marginBottom),
                      QMarginsF(2160, 1080, 2880, 1800));
            // The area inside the margins; each laid-out item's rect must lie wholly inside it.
            const QRectF between(2160, 1080, doc.page().width - 2160 - 2880,
                                 doc.page().height - 1080 - 1800);
            int items = 0;
            for (const ComposedPage &p : doc.pages()) {
                for (const PageItem &item : p.items) {
                    ++items;
                    EXPECT_TRUE(between.contains(item.rect))
                        << item.text.toStdString() << " at " << item.rect.left() << ","
                        << item.rect.top() << " " << item.rect.width() << "x" << item.rect.height();
                }
            }
            // At least one item per sheet, so the containment check is not empty.
            EXPECT_GT(items, 0);
        }
    }
}

// Printer Setup refuses margins that leave too little room for a sheet,
// saying the least room a sheet takes, and keeps the margins from before;
// margins that leave enough are taken.
TEST_F(PreviewTest, PrinterSetupRefusesMarginsLeavingTooLittleRoom)
{
    open(Castle);
    QMarginsF chosen;
    // Stands in for the Page Setup dialog: it applies the chosen inch margins to the printer as OK
    // would, and returns whether they were taken.
    window->runPageSetup = [&chosen](QPrinter &printer, QWidget *) {
        return printer.setPageMargins(chosen, QPageLayout::Inch);
    };
    // A5 is 148 by 210 mm, about 5.83 by 8.27 inches.
    ASSERT_TRUE(window->printer()->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1),
                    QPageLayout::Inch)));
    const QPageLayout a5 = window->printer()->pageLayout();
    {
        // These margins leave about 0.03 inch across (5.83 - 5.8) and 0.47 inch down (8.27 - 7.8),
        // below the 1.75 inches the message names.
        chosen = QMarginsF(2.9, 3.9, 2.9, 3.9);
        platform::ScopedMessageAnswers answers;
        window->PrintSetupMenu_Click();
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().at(0).contains(QStringLiteral("at least 1.75 inches")))
            << answers.texts().at(0).toStdString();
        EXPECT_EQ(answers.requests().at(0).caption, QStringLiteral("Letterloom"));
        // After the refusal, the page layout is the A5 layout from before, margins included.
        EXPECT_TRUE(window->printer()->pageLayout().isEquivalentTo(a5));
        EXPECT_EQ(window->printer()->pageLayout().margins(QPageLayout::Inch),
                  QMarginsF(1, 1, 1, 1));
    }
    {
        // Two-inch margins leave about 1.83 by 4.27 inches, enough room, so they are taken with no
        // message.
        chosen = QMarginsF(2, 2, 2, 2);
        platform::ScopedMessageAnswers answers;
        window->PrintSetupMenu_Click();
        EXPECT_TRUE(answers.texts().isEmpty());
        EXPECT_EQ(window->printer()->pageLayout().margins(QPageLayout::Inch),
                  QMarginsF(2, 2, 2, 2));
    }
}

// A sheet that does not fit between the margins even in the least legible
// letters is shown with a message that says so, once it is built; one that
// fits says nothing.
TEST_F(PreviewTest, ASheetTooLargeForThePaperIsShownWithAMessage)
{
    for (const bool tooLarge : { false, true }) {
        SCOPED_TRACE(tooLarge ? "an unbroken definition" : "definitions of words");
        open(Castle);
        if (tooLarge)
            list.Definitions[1] = QString(200, QLatin1Char('M'));
        create(PuzzleType::List);
        platform::ScopedMessageAnswers answers;
        window->ShowPuzzleCommand_Click();
        // The message is expected only after the sheet is built, so posted and pending events are
        // delivered before checking.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!tooLarge) {
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join('|').toStdString();
            // A sheet that fits must show no message at all.
            continue;
        }
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(answers.texts().at(0), sheetTooLargeMessage());
        EXPECT_EQ(answers.requests().at(0).caption, QStringLiteral("Letterloom"));
        // The preview stays open behind the message.
        EXPECT_TRUE(preview()->isVisible());
    }
}

TEST_F(PreviewTest, PagesOfALongSheetAreShownOneByOne)
{
    QStringList words;
    // Eighty words are enough for the list to take at least two pages.
    for (int k = 0; k < 80; ++k)
        words << QStringLiteral("WORD%1").arg(k);
    open(words);
    create(PuzzleType::List);
    window->ShowPuzzleCommand_Click();
    const int pages = preview()->document().pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(preview()->vsPrinter()->pageCount(), pages);
    const QString of = QStringLiteral(" of %1").arg(pages);
    EXPECT_EQ(preview()->windowTitle(), QStringLiteral("Print Preview: Page 1") + of);
    EXPECT_TRUE(enabled("NextPageCommand"));
    EXPECT_FALSE(enabled("PreviousPageCommand"));
    // Clicks Next as many times as there are pages, one more than reaching the last page needs, so
    // the extra click must not go past it.
    for (int p = 2; p <= pages + 1; ++p)
        preview()->NextPageCommand_Click();
    EXPECT_EQ(preview()->currentPage(), pages);
    EXPECT_EQ(preview()->vsPrinter()->currentPage(), pages);
    EXPECT_EQ(preview()->windowTitle(), QStringLiteral("Print Preview: Page %1").arg(pages) + of);
    EXPECT_FALSE(enabled("NextPageCommand"));
    EXPECT_TRUE(enabled("PreviousPageCommand"));
    preview()->PreviousPageCommand_Click();
    EXPECT_EQ(preview()->currentPage(), pages - 1);

    // A sheet built again starts on its first page, scrolled to the top.
    QScrollBar *scroll = preview()->vsPrinter()->findChild<QGraphicsView *>()->verticalScrollBar();
    // Moving to another page has scrolled the view below its top.
    EXPECT_GT(scroll->value(), scroll->minimum());
    window->ui->TitleTextBox->setText(QStringLiteral("New title"));
    // The new title makes Form_Activate build the sheet again, which returns to page 1 and scrolls
    // to the top.
    preview()->Form_Activate();
    EXPECT_EQ(preview()->currentPage(), 1);
    EXPECT_EQ(scroll->value(), scroll->minimum());
}

TEST_F(PreviewTest, PrintOptionsStartOnAllPagesAndTypingAPageSelectsPages)
{
    open(Castle);
    create(PuzzleType::Quiz);
    window->ShowPuzzleCommand_Click();
    PrintOptions &dialog = *preview()->printOptions();
    dialog.ui->FirstPage->setText(QStringLiteral("7"));
    dialog.ui->SomeOption->setChecked(true);
    // With 3 pages, prepare resets the fields to 1 through 3 and selects All, replacing the 7 and
    // the Some choice set above.
    dialog.prepare(3, false);
    EXPECT_EQ(dialog.ui->FirstPage->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.ui->LastPage->text(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.ui->AllOption->isChecked());

    // Typing a key into LastPage is expected to select Some.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QApplication::sendEvent(dialog.ui->LastPage, &press);
    EXPECT_TRUE(dialog.ui->SomeOption->isChecked());
    dialog.ui->FirstPage->setText(QStringLiteral("abc"));
    dialog.ui->LastPage->setText(QStringLiteral("99"));
    dialog.ui->NumCopies->setText(QStringLiteral("0"));
    // OK corrects the fields before accepting: the non-number first page becomes 1, 99 is clamped
    // to the last page 3, and zero copies become 1.
    dialog.OKCommand_Click();
    EXPECT_EQ(dialog.ui->FirstPage->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.ui->LastPage->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.ui->NumCopies->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PreviewTest, PrintToPdfWritesTheChosenPagesForEachCopy)
{
    QStringList words;
    for (int k = 0; k < 80; ++k)
        words << QStringLiteral("WORD%1").arg(k);
    open(words);
    create(PuzzleType::List);
    window->ShowPuzzleCommand_Click();
    const int pages = preview()->document().pageCount();
    ASSERT_GE(pages, 2);
    const QString path = home.file(QStringLiteral("sheet.pdf"));
    // The PDF picker is replaced, so each case writes to the same path without a dialog.
    preview()->choosePdfFile = [&](QWidget *) { return path; };

    // All pages with a bad first page prints every page once, with WORD79 once. The last page
    // alone in 2 copies gives 2 pages, each with WORD79. Page 1 in 3 copies gives 3 pages and no
    // WORD79, which is on a later page.
    const struct
    {
        bool all;
        QString first;
        QString last;
        QString copies;
        int printed;
        int copiesOfLastWord;
    } cases[] = {
        { true, "abc", "1", "1", pages, 1 },
        { false, QString::number(pages), QString::number(pages), "2", 2, 2 },
        { false, "1", "1", "3", 3, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.first + "-" + c.last + "x" + c.copies).toStdString());
        preview()->runPrintOptions = [&](PrintOptions &dialog) {
            (c.all ? dialog.ui->AllOption : dialog.ui->SomeOption)->setChecked(true);
            dialog.ui->FirstPage->setText(c.first);
            dialog.ui->LastPage->setText(c.last);
            dialog.ui->NumCopies->setText(c.copies);
            dialog.ui->PrintToFileCheck->setChecked(true);
            dialog.OKCommand_Click();
            return true;
        };
        // Removed first, so a file left by an earlier case cannot pass the counts.
        QFile::remove(path);
        platform::ScopedMessageAnswers answers;
        preview()->PrintCommand_Click();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join('|').toStdString();
        EXPECT_EQ(pdfPageCount(path), c.printed);
        const QString printed = pdfText(path);
        EXPECT_EQ(printed.count(QStringLiteral("means WORD79")), c.copiesOfLastWord);
    }
}

TEST_F(PreviewTest, APrintThatFailsIsReportedAndACancelPrintsNothing)
{
    open(Castle);
    create(PuzzleType::Quiz);
    window->ShowPuzzleCommand_Click();
    preview()->runPrintOptions = [](PrintOptions &dialog) {
        dialog.ui->PrintToFileCheck->setChecked(true);
        dialog.OKCommand_Click();
        return true;
    };
    // A path in a directory that does not exist, so writing the PDF fails.
    preview()->choosePdfFile = [](QWidget *) { return QStringLiteral("/nonexistent-dir/x.pdf"); };
    {
        platform::ScopedMessageAnswers answers;
        preview()->PrintCommand_Click();
        ASSERT_EQ(answers.requests().size(), 1);
        // Print failures are reported with a message that starts "Print Preview - ".
        EXPECT_TRUE(answers.texts().at(0).startsWith(QStringLiteral("Print Preview - ")));
        EXPECT_EQ(answers.requests().at(0).caption, QStringLiteral("Letterloom"));
    }
    const QString path = home.file(QStringLiteral("never.pdf"));
    preview()->choosePdfFile = [&](QWidget *) { return path; };
    // Returning false from the options dialog is a cancel, so no file may be written.
    preview()->runPrintOptions = [](PrintOptions &) { return false; };
    preview()->PrintCommand_Click();
    EXPECT_FALSE(QFile::exists(path));
}

// Without a printer the dialog starts on "Print to PDF file"; unticked, the
// print says that there is no printer and what to do, where it said that
// "the printer could not be started".
TEST_F(PreviewTest, PrintWithoutAPrinterSaysSoAndPointsToThePdfFile)
{
    open(Castle);
    create(PuzzleType::Quiz);
    window->ShowPuzzleCommand_Click();
    // Reports no printer, which makes the dialog start on Print to PDF file.
    preview()->printerInstalled = [] { return false; };
    int pdfAsked = 0;
    preview()->choosePdfFile = [&](QWidget *) {
        ++pdfAsked;
        // Returns an empty path and counts the calls, so the test can show the picker was never
        // asked.
        return QString();
    };
    bool startedOnFile = false;
    preview()->runPrintOptions = [&](PrintOptions &dialog) {
        startedOnFile = dialog.ui->PrintToFileCheck->isChecked();
        // Unticking sends the print to the missing printer, which produces the information message
        // checked below.
        dialog.ui->PrintToFileCheck->setChecked(false);
        dialog.OKCommand_Click();
        return true;
    };
    platform::ScopedMessageAnswers answers;
    preview()->PrintCommand_Click();
    EXPECT_TRUE(startedOnFile);
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.texts().at(0),
              QStringLiteral("No printer is installed.\r\nTick \"Print to PDF "
                             "file\" to print the sheet into a PDF file."));
    EXPECT_EQ(answers.requests().at(0).caption, QStringLiteral("Letterloom"));
    EXPECT_EQ(answers.requests().at(0).icon, QMessageBox::Information);
    EXPECT_EQ(pdfAsked, 0);
    // The preview stays open after the message.
    EXPECT_TRUE(preview()->isVisible());
}

// A disk that fills up while the PDF is written, wherever that happens: the
// old file stays and the message gives the system's reason.
TEST_F(PreviewTest, PrintToPdfOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    open(Castle);
    create(PuzzleType::Crossword);
    window->ShowPuzzleCommand_Click();
    const QString path = home.file(QStringLiteral("sheet.pdf"));
    preview()->choosePdfFile = [&](QWidget *) { return path; };
    preview()->runPrintOptions = [](PrintOptions &dialog) {
        dialog.ui->PrintToFileCheck->setChecked(true);
        dialog.OKCommand_Click();
        return true;
    };
    {
        platform::ScopedMessageAnswers answers;
        preview()->PrintCommand_Click();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join('|').toStdString();
    }
    // The size of a good PDF, used to place the limits below.
    const qint64 whole = QFileInfo(path).size();
    const QByteArray old = "an older PDF";
    // The limits stop the write at the start, a tenth, half, and one byte short of the whole file.
    for (const rlim_t limit :
         { rlim_t(0), rlim_t(whole / 10), rlim_t(whole / 2), rlim_t(whole - 1) }) {
        SCOPED_TRACE(limit);
        // The file is reset to the older content before each try, so the check below can see
        // whether it was replaced.
        ASSERT_TRUE(writeWholeFile(path, old));
        platform::ScopedMessageAnswers answers;
        {
            // A write past the limit is expected to fail with EFBIG, whose system text ends the
            // message.
            FileSizeLimit full(limit);
            preview()->PrintCommand_Click();
        }
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().first().startsWith(QStringLiteral("Print Preview - ")));
        EXPECT_TRUE(answers.texts().first().endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << answers.texts().first().toStdString();
        EXPECT_EQ(readWholeFile(path), old);
        // Only sheet.pdf matches sheet.pdf*, so no partly written file is left beside it.
        EXPECT_EQ(QDir(home.path()).entryList({ QStringLiteral("sheet.pdf*") }, QDir::Files),
                  QStringList({ "sheet.pdf" }));
    }
}

TEST_F(PreviewTest, HelpShowsThePreviewsPageOfTheManual)
{
    open(Castle);
    create(PuzzleType::Quiz);
    window->ShowPuzzleCommand_Click();
    preview()->HelpCommand_Click();
    // The help browser is found by object name among the main window's children.
    const auto *help = window->findChild<QTextBrowser *>(QStringLiteral("Browser"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->window()->isVisible());
    // The preview's Help opens preview.html, whose title is Print Preview.
    EXPECT_EQ(help->source().fileName(), QStringLiteral("preview.html"));
    EXPECT_EQ(help->documentTitle(), QStringLiteral("Print Preview"));
}
