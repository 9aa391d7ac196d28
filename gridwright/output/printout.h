#pragma once

#include "pageheaders.h"
#include "printoptions.h"

#include <QDate>
#include <QRect>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class QTextDocument;
class TGrid;
class THeaderFits;
class TPrintTarget;

// The run was cancelled; the run itself swallows it.
class EPrintAbort : public std::exception
{
public:
    const char *what() const noexcept override { return ""; }
};

// What a print run needs of the window that runs it.
class TPrintHost
{
public:
    virtual ~TPrintHost() = default;
    // "Grid is too big to fit on paper": whether to scale it to fit.
    virtual bool AskScaleGrid() = 0;
    // Lets the progress window's Cancel and repaints through between steps.
    virtual void ProcessMessages() { }
    // The grids are printed and no clue list follows.
    virtual void GridPartsDone() { }
};

// The program's settings a run prints with.
struct TPrintSettings
{
    // Hundredths of a millimetre from the edges of the printable area.
    std::int32_t TopMargin = 2500;
    std::int32_t BottomMargin = 2300;
    std::int32_t LeftMargin = 2400;
    std::int32_t RightMargin = 2300;
    // Percentages of the printable width for the clue lists.
    std::int32_t ClueWidth = 50;
    std::int32_t ClueGutter = 5;
    std::int32_t ColumnSpace = 6;
    QString NoClueText = QStringLiteral("No Clue");
    TPageHeaders Headers;
    // The job's name: the puzzle window's caption.
    QString DocumentName;
    // The date the header codes show.
    QDate Today = QDate::currentDate();
};

// Margins that leave less than this either way are refused.
constexpr int MinPrintableArea = 3000; // hundredths of a millimetre

// Where something was put on the printed pages, in the order it was put:
// what the tests read instead of the ink. Grids are placed in hundredths of
// a millimetre from the top left corner of the area inside the margins;
// text in twips, x from the left edge of the printable area and y below the
// top margin.
struct TPlacedItem
{
    enum Kind { Header, Grid, Heading, Label, ClueText, Answer, FillInWord };
    Kind kind;
    int page; // the printer's page counter
    QRect box;
    QString text;
    int squareSize = 0; // grids only
};

class TPrintout;

// The program prints one puzzle at a time, whichever window asks: the shell
// keeps one of these and hands it to every run, which holds it while it
// goes.
class TCurrentPrintout
{
public:
    // The running print, null between runs.
    TPrintout *get() const { return m_printout; }

private:
    friend class TPrintout;
    TPrintout *m_printout = nullptr;
};

// One print run of one puzzle: the parts in their order, each copy, the page
// headers, and the page state every part shares.
class TPrintout
{
public:
    TPrintout(TPrintTarget &target, TPrintHost &host, const TPrintOptions &options,
              const TPrintSettings &settings);
    ~TPrintout();

    std::int32_t LeftTwips = 0;
    std::int32_t TopTwips = 0;
    std::int32_t WidthTwips = 0;
    std::int32_t HeightTwips = 0;
    TGrid *Grid = nullptr;
    // Below the top margin, hundredths of a millimetre; 0: nothing printed
    // on this page.
    std::int32_t CurY = 0;
    std::int32_t PageHeight = 0;
    std::int32_t PageWidth = 0;
    // CurY right after the headers; the page is empty while CurY is there.
    std::int32_t BodyTop = 0;
    bool Aborted = false;
    bool FirstPage = false;
    std::int32_t PageBase = 0;

    std::vector<TPlacedItem> Placed;

    // The whole run: throws platform::Error when it cannot start, when
    // another run holds current, or when a part fails; returns quietly when
    // cancelled.
    void Execute(TGrid &grid, TCurrentPrintout &current);
    // A run that shares the printer with no other.
    void Execute(TGrid &grid);
    bool IsAborted() const;
    void StartPage();
    void PrintGrid(bool solution, bool numbered, bool centred, TGrid &grid);
    void PrintCodeGrid(bool solution, bool centred);
    void PrintHeaders();
    // Replaces each header code of the document by its value, in the code's
    // own character format.
    void ExpandHeaderCodes(QTextDocument &document) const;
    QString ExpandHeaderCode(QChar letter) const;
    void PrintClues(bool withAnswers, bool fillIn);

private:
    friend class TClueListPrinter;

    void computePageGeometry();
    void printCopy();
    // The painter's transform for hundredths of a millimetre, or twips, from
    // the top left corner of the printable area.
    void setHimetricOrigin(int x, int y);
    void setTwipsOrigin();
    bool pageEmpty() const { return CurY == BodyTop; }
    void place(TPlacedItem::Kind kind, const QRect &box, const QString &text, int squareSize = 0);

    TPrintTarget &m_target;
    TPrintHost &m_host;
    TPrintOptions m_options;
    TPrintSettings m_settings;
    std::unique_ptr<THeaderFits> m_headerFits;
};
