/*
 * Prints copies of a puzzle through a print target: grids, code key grids, page headers and clue
 * lists, laid down the page from CurY in hundredths of a millimetre. Execute refuses a second
 * printout and checks the margins. It lets the target make copies when it can, then runs printCopy
 * once per copy between BeginDoc and either EndDoc or Abort. Each part calls StartPage when it
 * needs a fresh sheet, and StartPage prints the headers on a copy's first page or on every page.
 * Each grid and header drawn is recorded in Placed with its page number, and scoped guards give
 * back the grid settings changed for print however a part ends.
 */
#include "printout.h"

#include "codegrid.h"
#include "gridrender.h"
#include "headerfit.h"
#include "printtarget.h"
#include "richlayout.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/gridcanvas.h"
#include "gridwright/core/textutils.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/rtfreader.h"

#include <QFileInfo>
#include <QPainter>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace {

const QString PrintCaption = QStringLiteral("Print");

// The space below the page headers, hundredths of a millimetre.
constexpr int HeaderSpace = 500;

// The grid's print mode for the grid parts of a copy, given back to the
// screen however the parts end.
class PrintMode
{
public:
    // On paper every square is drawn, and blocks are hashed only when asked. The destructor also
    // sets YScale back to 1.
    PrintMode(TGrid &grid, bool hashed) : m_grid(grid)
    {
        grid.DrawAllSquares = true;
        grid.HashedBlocks = hashed;
    }
    ~PrintMode()
    {
        m_grid.YScale = 1;
        m_grid.DrawAllSquares = false;
        m_grid.HashedBlocks = false;
    }
    PrintMode(const PrintMode &) = delete;
    PrintMode &operator=(const PrintMode &) = delete;

private:
    TGrid &m_grid;
};

// What printing one grid changes in it, put back when the grid is done.
class GridMetrics
{
public:
    // The cell size, views and baseline are taken before PrintGrid changes them. The size is given
    // back through SetMetrics rather than stored directly, so whatever SetMetrics derives from it
    // is rebuilt too.
    explicit GridMetrics(TGrid &grid)
        : m_grid(grid), m_cellSize(grid.CellSize), m_puzzleView(grid.PuzzleView),
          m_solutionView(grid.SolutionView), m_roomForNumbers(grid.RoomForNumbers),
          m_letterBaseline(grid.LetterBaseline)
    {
        grid.DrawingOnScreen = false;
    }
    ~GridMetrics()
    {
        m_grid.DrawingOnScreen = true;
        m_grid.SetMetrics(m_cellSize);
        m_grid.PuzzleView = m_puzzleView;
        m_grid.SolutionView = m_solutionView;
        m_grid.RoomForNumbers = m_roomForNumbers;
        m_grid.LetterBaseline = m_letterBaseline;
    }
    GridMetrics(const GridMetrics &) = delete;
    GridMetrics &operator=(const GridMetrics &) = delete;

private:
    TGrid &m_grid;
    int m_cellSize;
    bool m_puzzleView;
    bool m_solutionView;
    bool m_roomForNumbers;
    int m_letterBaseline;
};

// The header as the dialog keeps it, in a document laid out in twips.
void loadHeader(QTextDocument &document, const QByteArray &rtf)
{
    QTextCursor cursor(&document);
    // RTF that cannot be read is taken as plain text in the default code page, so the header still
    // prints as its characters.
    if (!platform::insertRtf(cursor, rtf, TwipsPerInch))
        cursor.insertText(platform::defaultCodePage().toQString(rtf));
}

} // namespace

TPrintout::TPrintout(TPrintTarget &target, TPrintHost &host, const TPrintOptions &options,
                     const TPrintSettings &settings)
    : m_target(target), m_host(host), m_options(options), m_settings(settings),
      m_headerFits(std::make_unique<THeaderFits>())
{
}

TPrintout::~TPrintout() = default;

bool TPrintout::IsAborted() const
{
    return Aborted || m_target.Aborted();
}

void TPrintout::computePageGeometry()
{
    // The printable area comes in whole millimetres, and times 100 gives hundredths, from which
    // the margins are taken. For example, 210 mm across with margins of 2,000 on each side leaves
    // a PageWidth of 17,000. The twips figures serve the headers.
    const QSize area = m_target.PrintableMillimetres();
    PageWidth = area.width() * 100 - m_settings.LeftMargin - m_settings.RightMargin;
    PageHeight = area.height() * 100 - m_settings.TopMargin - m_settings.BottomMargin;
    TopTwips = TwipsFromHimetric(m_settings.TopMargin);
    LeftTwips = TwipsFromHimetric(m_settings.LeftMargin);
    WidthTwips = TwipsFromHimetric(PageWidth);
    HeightTwips = TwipsFromHimetric(PageHeight);
}

void TPrintout::Execute(TGrid &grid)
{
    // A guard shared with nothing else, so the check for another printout cannot trip here.
    TCurrentPrintout alone;
    Execute(grid, alone);
}

void TPrintout::Execute(TGrid &grid, TCurrentPrintout &current)
{
    // One printout at a time per TCurrentPrintout. The scope guard clears it on every way out, a
    // throw included.
    if (current.m_printout) {
        throw platform::Error(QStringLiteral("Another puzzle is printing. Try again when it has "
                                             "finished."),
                              PrintCaption);
    }
    current.m_printout = this;
    const auto running = qScopeGuard([&current] { current.m_printout = nullptr; });
    Grid = &grid;
    CurY = 0;
    BodyTop = 0;
    computePageGeometry();
    // Margins that leave (almost) no paper would make every part start
    // page after page.
    if (PageWidth < MinPrintableArea || PageHeight < MinPrintableArea) {
        throw platform::Error(QStringLiteral("The page margins leave no room to print on this "
                                             "paper.\r\nMake them smaller in Page Setup."),
                              PrintCaption);
    }
    // A count of 0 or less prints one copy. A target that makes copies itself gets them all in one
    // run, collated as asked; otherwise each copy is printed again.
    const int copies = std::max(m_options.CopyNum, 1);
    int runs = copies;
    if (m_target.MakesCopies()) {
        m_target.SetCopies(copies);
        m_target.SetCollate(m_options.Collate);
        runs = 1;
    }
    if (!m_target.BeginDoc(m_settings.DocumentName)) {
        throw platform::Error(
            QStringLiteral("The print job could not be started on %1.").arg(m_target.PrinterName()),
            PrintCaption);
    }
    // Any other failure aborts the job before it passes on up, so a half-printed job is never
    // ended as if it were whole.
    try {
        for (int copy = 0; copy < runs && !IsAborted(); ++copy)
            printCopy();
    } catch (const EPrintAbort &) {
        // Cancelled between two clues: what follows ends the job.
    } catch (...) {
        m_target.Abort();
        throw;
    }
    // After a cancel, by EPrintAbort or between copies, the job is dropped rather than ended.
    if (IsAborted())
        m_target.Abort();
    else
        m_target.EndDoc();
}

// The copy's page numbering works like this: a second copy begins with CurY at 1 on page 4, so
// PageBase is 4, StartPage moves to page 5, and %G there reads 1.
void TPrintout::printCopy()
{
    // The copy's first page is the current one while nothing is on it, else
    // the next: its pages count from 1 either way.
    PageBase = m_target.PageNumber() - (CurY == 0 ? 1 : 0);
    // FirstPage makes StartPage print the headers whatever EachPage says.
    FirstPage = true;
    {
        // The print mode ends with this scope, before the clue lists.
        PrintMode mode(*Grid, m_options.Dithered);
        // With separate pages, each grid starts its own page inside PrintGrid instead.
        if (!m_options.SeparatePages)
            StartPage();
        m_host.ProcessMessages();
        const bool centred = m_options.Centred;
        if (m_options.Puzzle && !IsAborted()) {
            PrintGrid(false, true, centred, *Grid);
            m_host.ProcessMessages();
        }
        if (m_options.CodeGrid && !IsAborted()) {
            PrintCodeGrid(false, centred);
            m_host.ProcessMessages();
        }
        if (m_options.Solution && !IsAborted()) {
            PrintGrid(true, m_options.NumSol, centred, *Grid);
            m_host.ProcessMessages();
        }
        if (m_options.CodeSol && !IsAborted()) {
            PrintCodeGrid(true, centred);
            m_host.ProcessMessages();
        }
    }
    // The host is told the grid parts are done here only when no clues follow.
    if (!m_options.Clues)
        m_host.GridPartsDone();
    m_host.ProcessMessages();
    if (m_options.FillIn && !IsAborted())
        PrintClues(false, true);
    m_host.ProcessMessages();
    if (m_options.Clues && !IsAborted())
        PrintClues(m_options.WithAnswers, false);
    // The next copy starts on a sheet of its own.
    CurY = 1;
}

void TPrintout::StartPage()
{
    // A page that holds nothing but headers which the next page would
    // repeat takes the next part itself: otherwise page after page would
    // go out with headers and no body.
    if (CurY != 0 && CurY == BodyTop && m_options.Headers && m_options.EachPage)
        return;
    // Only a page already written on is ended; a fresh job's first page is already open.
    if (CurY != 0)
        m_target.NewPage();
    CurY = 0;
    BodyTop = 0;
    if (m_options.Headers && (FirstPage || m_options.EachPage))
        PrintHeaders();
    FirstPage = false;
}

void TPrintout::setHimetricOrigin(int x, int y)
{
    QPainter &canvas = m_target.Canvas();
    // The scale is the resolution's dots per inch over 2,540 hundredths of a millimetre per inch,
    // so at 1,200 dpi one unit is about 0.47 dots. The origin is the top left margin, moved down
    // by CurY and then by x and y.
    const qreal scale = m_target.Resolution() / 2540.0;
    QTransform transform;
    transform.scale(scale, scale);
    transform.translate(m_settings.LeftMargin + x, m_settings.TopMargin + CurY + y);
    canvas.setTransform(transform);
}

void TPrintout::setTwipsOrigin()
{
    QPainter &canvas = m_target.Canvas();
    // These are twips with no offset; PrintHeaders adds LeftTwips and TopTwips itself.
    const qreal scale = m_target.Resolution() / 1440.0;
    canvas.setTransform(QTransform::fromScale(scale, scale));
}

void TPrintout::place(TPlacedItem::Kind kind, const QRect &box, const QString &text, int squareSize)
{
    // The page is the target's current one, since items are placed after they are drawn.
    Placed.push_back({ kind, m_target.PageNumber(), box, text, squareSize });
}

void TPrintout::PrintGrid(bool solution, bool numbered, bool centred, TGrid &grid)
{
    int s = 0;
    int c = 0;
    int r = 0;
    bool labelled = false;
    // When the grid is too tall for what is left, the loop moves to a new page and measures again,
    // unless the page holds nothing yet, where a new page would give no more room.
    for (;;) {
        if (m_options.SeparatePages)
            StartPage();
        s = solution ? grid.SolutionSquareSize : grid.PuzzleSquareSize;
        // A solution grid has labels only when it is numbered. Labels take one extra column and
        // row, each a square wide.
        labelled = grid.SideLabels && (numbered || !solution);
        c = grid.Cols + (labelled ? 1 : 0);
        r = grid.Rows + (labelled ? 1 : 0);
        // Too little room left for any grid: the next page.
        if (PageHeight - 1000 < CurY)
            StartPage();
        if (s * r > PageHeight - CurY && !pageEmpty()) {
            StartPage();
            continue;
        }
        break;
    }
    const int w = s * c;
    const int h = s * r;
    // The page is empty here unless the grid fits: the room is what the
    // headers leave.
    const int room = PageHeight - CurY;
    int x = 0;
    // Scaling is offered only when the grid overruns the page. For example, 20 columns of 1,000 on
    // a PageWidth of 17,000 give squares of 850, and the room below may cut that further. A scaled
    // grid is drawn at the left edge.
    if ((h > room || w > PageWidth) && m_host.AskScaleGrid()) {
        int scaled = s;
        if (w > PageWidth)
            scaled = PageWidth / c;
        if (h > room)
            scaled = std::min(scaled, room / r);
        s = std::max(scaled, 1);
    } else if (centred) {
        x = (PageWidth - w) / 2;
    }

    QPainter &canvas = m_target.Canvas();
    canvas.save();
    {
        GridMetrics kept(grid);
        grid.YScale = 1;
        // The letter size is a percentage of the square, or four fifths of that when numbers share
        // the square. For example, LetterSize 60 on squares of 500 gives 300, or 240 with numbers.
        grid.RoomForNumbers = numbered && grid.Numbering != nmNone;
        grid.SetMetrics(s);
        grid.PuzzleView = !solution;
        grid.SolutionView = solution;
        QFont font = grid.GetGridFont();
        font.setPixelSize(gridcanvas::fontPixels(grid.RoomForNumbers ? grid.LetterSize * s * 4 / 500
                                                                     : grid.LetterSize * s / 100));
        canvas.setFont(font);
        canvas.setBrush(Qt::NoBrush);
        // The labels take the first row and column, so the grid itself starts one square in and
        // one square down.
        setHimetricOrigin(x + (labelled ? s : 0), labelled ? s : 0);
        grid.DrawLines(canvas);
        grid.DrawSquares(canvas);
        if (numbered)
            grid.DrawNumbers(canvas);
        if (!solution) {
            grid.DrawClueArrows(canvas);
            grid.DrawImages(canvas);
        }
        if (grid.ThickBorder)
            DrawGridFrame(grid, 0, 0, grid.Cols * s + 1, grid.Rows * s + 1, canvas, 1);
        if (labelled) {
            setHimetricOrigin(x, 0);
            DrawSideLabels(grid, canvas, 0, 0);
        }
    }
    canvas.restore();
    // The box includes the label row and column and sits at CurY on the page.
    place(TPlacedItem::Grid, QRect(x, CurY, s * c, s * r),
          solution ? QStringLiteral("solution") : QStringLiteral("puzzle"), s);
    // One square of space below the grid.
    CurY += (r + 1) * s;
}

void TPrintout::PrintCodeGrid(bool solution, bool centred)
{
    // The key grid lives only for this call, and it is always drawn numbered.
    std::unique_ptr<TGrid> key = MakeCodeGrid(*Grid);
    key->DrawAllSquares = true;
    PrintGrid(solution, true, centred, *key);
}

void TPrintout::PrintHeaders()
{
    QPainter &canvas = m_target.Canvas();
    canvas.save();
    setTwipsOrigin();
    const int w = WidthTwips;
    struct Box
    {
        const QByteArray *rtf;
        int left;
        int right;
    };
    // The top left header runs to half the width less a tenth, the top right takes the right half,
    // and the main header spans the whole width below them. For example, with w at 9,000 these are
    // 0 to 3,600, 4,500 to 9,000, and 0 to 9,000.
    const Box boxes[] = {
        { &m_settings.Headers.TopLeft, 0, w / 2 - w / 10 },
        { &m_settings.Headers.TopRight, w / 2, w / 2 + w / 2 },
        { &m_settings.Headers.Main, 0, w },
    };
    // This is nonzero only when something already stands on the page above the headers.
    const int top = TwipsFromHimetric(CurY);
    // Headers repeated on every page take at most half of it, so that each
    // page keeps room for its body; headers on the first page alone may
    // take all of it above the space below them, the body going on over
    // the next page.
    const int share = std::max(
        (m_options.EachPage ? HeightTwips / 2 : HeightTwips - TwipsFromHimetric(HeaderSpace)) - top,
        1);
    QTextDocument documents[3];
    std::shared_ptr<const TFittedHeader> fitted[3];
    const auto fit = [&](int i, int height) {
        fitted[i] = m_headerFits->Fit(*boxes[i].rtf, documents[i], boxes[i].right - boxes[i].left,
                                      height);
    };
    // Codes are expanded before fitting. A header left with no text after that is not fitted, is
    // not drawn, and takes no height.
    for (int i = 0; i < 3; ++i) {
        loadHeader(documents[i], *boxes[i].rtf);
        ExpandHeaderCodes(documents[i]);
        if (TextLength(documents[i]) > 0)
            fit(i, share);
    }
    const auto heightOf = [&fitted](int i) { return fitted[i] ? fitted[i]->Height() : 0; };
    const int topHeight = std::max(heightOf(0), heightOf(1));
    const int mainHeight = heightOf(2);
    if (topHeight + mainHeight > share) {
        // Too tall together: the shorter keeps its height where that is
        // within half the share, and the taller gets the rest; else each
        // gets half.
        int topRoom = share / 2;
        // For example, with a share of 6,000, a top of 4,000 and a main of 2,500, the main fits
        // within half, so the top row gets 3,500 and is fitted again, while the main keeps its
        // height.
        if (mainHeight <= share / 2)
            topRoom = share - mainHeight;
        else if (topHeight <= share / 2)
            topRoom = topHeight;
        const int rooms[] = { topRoom, topRoom, share - topRoom };
        for (int i = 0; i < 3; ++i) {
            if (heightOf(i) > rooms[i])
                fit(i, rooms[i]);
        }
    }
    int tallest = 0;
    // The two top headers share one row: CurY moves down by the taller of them only after the
    // second, then by the main header's height after the third.
    for (int i = 0; i < 3; ++i) {
        const Box &box = boxes[i];
        const int y = TwipsFromHimetric(CurY);
        if (fitted[i]) {
            // The twips origin has no margins, so they are added to the corner here.
            fitted[i]->Draw(canvas, QPoint(LeftTwips + box.left, TopTwips + y));
            place(TPlacedItem::Header,
                  QRect(LeftTwips + box.left, y, box.right - box.left, fitted[i]->Height()),
                  documents[i].toPlainText());
            tallest = std::max(tallest, fitted[i]->Height());
        }
        if (i >= 1) {
            CurY += HimetricFromTwips(tallest);
            tallest = 0;
        }
    }
    canvas.restore();
    // The space below the headers is added only when some header took room.
    if (CurY != 0)
        CurY += HeaderSpace;
    // StartPage compares this with CurY to tell a page that holds nothing but headers.
    BodyTop = CurY;
}

void TPrintout::ExpandHeaderCodes(QTextDocument &document) const
{
    // A code is a percent sign followed by one of these letters, in either case. Any other pair is
    // left as typed.
    static const QString Codes = QStringLiteral("TACIFPWHYMDNBG");
    const QString text = document.toPlainText();
    if (text.size() < 2)
        return;
    int change = 0;
    // Positions come from the text as it was, and change shifts them by what earlier replacements
    // added or removed. For example, %T replaced by a ten-letter title adds 8.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('%'))
            continue;
        const QChar letter = text[i + 1].toUpper();
        if (!Codes.contains(letter))
            continue;
        QTextCursor cursor(&document);
        cursor.setPosition(int(i) + change);
        cursor.setPosition(int(i) + change + 2, QTextCursor::KeepAnchor);
        // The replacement keeps the format of the code it replaces.
        const QTextCharFormat format = cursor.charFormat();
        const QString value = ExpandHeaderCode(letter);
        cursor.insertText(value, format);
        change += int(value.size()) - 2;
        // This skips the code's letter, so it cannot start another code.
        ++i;
    }
}

QString TPrintout::ExpandHeaderCode(QChar letter) const
{
    // The grid's text fields are bytes in the default code page.
    const platform::CodePage cp = platform::defaultCodePage();
    const TGrid &g = *Grid;
    switch (letter.toUpper().unicode()) {
    case 'T':
        return cp.toQString(g.Title);
    case 'A':
        return cp.toQString(g.Author);
    case 'C':
        return cp.toQString(g.Copyright);
    case 'I':
        return cp.toQString(g.Description);
    case 'F':
        return QFileInfo(g.FileName).fileName();
    case 'P':
        return g.FileName;
    case 'W':
        return QString::number(g.Cols);
    case 'H':
        return QString::number(g.Rows);
    case 'Y':
        return QString::number(m_settings.Today.year());
    case 'M':
        return QString::number(m_settings.Today.month());
    case 'D':
        return QString::number(m_settings.Today.day());
    case 'N':
        return QString::number(g.ClueCount(true) + g.ClueCount(false));
    case 'B':
        return QString::number(g.BlockCount());
    case 'G':
        // %G is the page within this copy, counted from the PageBase set at its start.
        return QString::number(m_target.PageNumber() - PageBase);
    default:
        return QString();
    }
}
