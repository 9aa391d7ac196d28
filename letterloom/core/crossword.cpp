/*
 * Lays words crosswise on an N x N grid kept in the list's PuzzleArray: startRun sizes and clears
 * every per-run array, CreateCrossword puts down a first word with free room around it, then tries
 * further words where their letters cross those already placed, and CenterPuzzle records the
 * letters' extent and numbers the clue squares. The searches never read the grid itself. They read
 * string copies of its rows and columns and a per-cell flag array saying which words a cell
 * belongs to. placeWord writes the grid and then RefreshLines rebuilds those copies. Per-word
 * results pass through FitScore, FitRow, FitColumn and FitAcross: the searches fill them and
 * placeWord reads them.
 */
#include "crossword.h"

#include "gridletter.h"
#include "letterloom1.h"
#include "llround.h"

#include <algorithm>

using letterloom::roundHalfEven;

// Lines count from 1: N = 14 gives 7 + 0 = 7; N = 15 gives 7.5, rounded half to even to 8, plus 1
// for the odd size, so 9; N = 13 gives 6.5 → 6, plus 1, so 7.
int CrosswordGenerator::centreLine(int N)
{
    return int(roundHalfEven(N / 2.0)) + N % 2;
}

namespace {

// C, C + 1, C - 1, C + 2, C - 2, ...
int orderA(int C, int p)
{
    // With C = 7, p = 1..5 gives 7, 8, 6, 9, 5; for large p the line can exceed N, which pass
    // skips and which fitAnywhere reads as the empty entry past the last line, finding no blanks
    // there.
    return p % 2 ? C - (p - 1) / 2 : C + p / 2;
}

// C, C, C - 1, C + 1, C - 2, C + 2, ...
int orderB(int C, int p)
{
    // With C = 7, p = 1..5 gives 7, 7, 6, 8, 5: the centre comes twice, so each further line comes
    // one pass later than in orderA.
    return p % 2 ? C - (p - 1) / 2 : C + (p - 2) / 2;
}

} // namespace

int CrosswordGenerator::lineOrderA(int N, int p)
{
    return orderA(centreLine(N), p);
}

int CrosswordGenerator::lineOrderB(int N, int p)
{
    return orderB(centreLine(N), p);
}

const std::string &CrosswordGenerator::gridWord(int W) const
{
    static const std::string none;
    // An index outside the run's words yields a shared empty string, so callers see a word of
    // length 0.
    return W >= 0 && W < int(m_gridWords.size()) ? m_gridWords[W] : none;
}

bool CrosswordGenerator::isGridWord(int W) const
{
    return W >= 0 && W < int(m_eligible.size()) && m_eligible[W];
}

bool CrosswordGenerator::placed(int W) const
{
    // QList::value gives 0 for an index out of range, so such a word counts as unplaced; placeWord
    // marks placed words with -1.
    return m_list->WordPlaced.value(W) != 0;
}

void CrosswordGenerator::InitializeArray()
{
    // Only the N x N cells the search uses are reset; the extra row and column from startRun stay
    // as constructed.
    for (int x = 0; x < N; ++x) {
        for (int y = 0; y < N; ++y)
            m_list->PuzzleArray[x][y] = PuzzleCell();
    }
}

void CrosswordGenerator::InitializePuzLines()
{
    for (int i = 0; i < N; ++i) {
        // The entry at index N is left empty, which line() and the searches past the last line
        // rely on.
        DownLines[i] = std::string(N, ' ');
        AcrossLines[i] = std::string(N, ' ');
    }
}

void CrosswordGenerator::RefreshLines()
{
    const QList<QList<PuzzleCell>> &grid = m_list->PuzzleArray;
    for (int x = 0; x < N; ++x) {
        const QList<PuzzleCell> &column = grid.at(x);
        for (int y = 0; y < N; ++y) {
            const PuzzleCell &c = column.at(y);
            const char letter = char(gridLetter(c.Letter));
            // DownLines is indexed by column and AcrossLines by row, so both hold the same cell;
            // the flags are filled in the same sweep, keeping inWord in step with the letters.
            DownLines[x][y] = letter;
            AcrossLines[y][x] = letter;
            m_inWord[x + size_t(y) * N]
                = (c.InAcrossWord ? InAcross : 0) | (c.InDownWord ? InDown : 0);
        }
    }
}

const std::string &CrosswordGenerator::line(bool across, int l) const
{
    return across ? AcrossLines[l] : DownLines[l];
}

int CrosswordGenerator::CheckMatch(std::string_view Word, std::string_view Mask,
                                   std::string_view Side1, std::string_view Side2)
{
    int Count = 0;
    // Mask, Side1 and Side2 must be at least as long as Word. Word "CAT" over Mask " A " with
    // blank sides gives 1; over "CA " with Side1 "  X" it gives -1, since the blank under T has a
    // letter beside it.
    for (size_t i = 0; i < Word.size(); ++i) {
        if (Mask[i] == ' ') {
            // A cell the word would newly fill must have no letter on either side, or the word
            // would touch a parallel letter.
            if (Side1[i] != ' ' || Side2[i] != ' ')
                return -1;
        } else if (Mask[i] == Word[i]) {
            ++Count;
        } else {
            return -1;
        }
    }
    return Count;
}

void CrosswordGenerator::DownPass(int W)
{
    pass(W, false);
}

void CrosswordGenerator::AcrossPass(int W)
{
    pass(W, true);
}

void CrosswordGenerator::pass(int W, bool across)
{
    const std::string &Word = gridWord(W);
    const int Len = int(Word.size());
    const std::string blanks(Len, ' ');
    // A better place needs a strictly higher score, so ties keep the place found first: the line
    // earlier in orderA, or the earlier of the two passes.
    for (int p = 1; p <= N; ++p) {
        const int L = orderA(C, p);
        const int l = L - 1;
        // The test is on the line number, not on the word's extent along the
        // line, so it keeps whole words off the last Len lines.
        if (L + Len > N)
            continue;
        const std::string &text = line(across, l);
        for (int k = 1; k <= Len && k <= L; ++k) {
            const char letter = Word[k - 1];
            for (size_t hit = text.find(letter); hit != std::string::npos;
                 hit = text.find(letter, hit + 1)) {
                // P is the hit's position from 1 and S the start from 0 that puts letter k on it:
                // a hit at index 4 with k = 2 gives P = 5 and S = 3; P < k would need a start
                // before the line.
                const int P = int(hit) + 1;
                if (P < k)
                    continue;
                const int S = P - k;
                // The hit itself inside a word along the line makes the
                // position Bad below; settle that first, it is the common case.
                if (inWord(across, l, P - 1, across))
                    continue;
                bool Bad = S + Len > N;
                // Checks every cell from one before to one after the word, skipping those outside
                // the grid.
                for (int J = S - 1; !Bad && J <= S + Len; ++J) {
                    if (J < 0 || J >= N)
                        continue;
                    // Any word along the line would be joined or overlapped;
                    // a crossing word just before or after would be extended.
                    Bad = inWord(across, l, J, across);
                    if (!Bad && (J == S - 1 || J == S + Len))
                        Bad = inWord(across, l, J, !across);
                }
                if (Bad)
                    continue;
                // The sides are the neighbouring lines under the word, or blanks at the grid's
                // edge.
                const std::string_view Mask = std::string_view(text).substr(S, Len);
                const std::string_view Side1
                    = l == 0 ? blanks : std::string_view(line(across, l - 1)).substr(S, Len);
                const std::string_view Side2
                    = l + 1 == N ? blanks : std::string_view(line(across, l + 1)).substr(S, Len);
                const int Score = CheckMatch(Word, Mask, Side1, Side2);
                // FitScore is not reset between the down and across passes, so the second pass
                // must beat the first one's best to move the place.
                if (Score > FitScore[W]) {
                    FitScore[W] = Score;
                    // Along a row, l is the row and S the column; along a column it is the
                    // reverse.
                    FitRow[W] = across ? l : S;
                    FitColumn[W] = across ? S : l;
                    FitAcross[W] = across ? 1 : 0;
                }
            }
        }
    }
}

void CrosswordGenerator::FitWordAnywhere(int W)
{
    const int Len = int(gridWord(W).size());
    if (Len == 0)
        return;
    // 2 * N * N is above any squared distance from the centre, so the first free place is always
    // nearer.
    int Best = 2 * N * N;
    fitAnywhere(W, false, Best);
    const int Saved = FitScore[W];
    FitScore[W] = 0;
    // Best is kept: an across place must be nearer than the down place.
    fitAnywhere(W, true, Best);
    // If the across search found nothing nearer, FitScore is 0 again while the down place still
    // sits in FitRow, FitColumn and FitAcross, so only its score is put back.
    if (Saved > FitScore[W])
        FitScore[W] = Saved;
}

// The place of a run of blanks that touches no letter, nearest the centre
// within the first line of the order that has one.
void CrosswordGenerator::fitAnywhere(int W, bool across, int &Best)
{
    const int Len = int(gridWord(W).size());
    const std::string Blank(Len, ' ');
    const double half = N / 2.0;
    // Stops after the first line that yields a place, though every run of blanks in that line is
    // still tried.
    for (int p = 1; p <= N && FitScore[W] == 0; ++p) {
        const int L = across ? orderB(C, p) : orderA(C, p);
        const int l = L - 1;
        const std::string &text = line(across, l);
        for (size_t hit = text.find(Blank); hit != std::string::npos;
             hit = text.find(Blank, hit + 1)) {
            const int P = int(hit) + 1;
            const int S = P - 1;
            const double along = half - (P + Len / 2.0);
            const double D = along * along + (half - L) * (half - L);
            if (!(D < Best))
                continue;
            bool Bad = (S >= 1 && text[S - 1] != ' ') || (S + Len < N && text[S + Len] != ' ');
            if (!Bad && l >= 1)
                Bad = line(across, l - 1).compare(S, Len, Blank) != 0;
            if (!Bad && l + 1 < N)
                Bad = line(across, l + 1).compare(S, Len, Blank) != 0;
            if (Bad)
                continue;
            FitScore[W] = 1;
            FitRow[W] = across ? l : S;
            FitColumn[W] = across ? S : l;
            FitAcross[W] = across ? 1 : 0;
            // Best is stored rounded, so after D = 1.25 a later place must come below 1.
            Best = int(roundHalfEven(D));
        }
    }
}

void CrosswordGenerator::placeWord(int W)
{
    // The letters come from the list's own trimmed word, not from the byte form the search
    // compares.
    const QString word = trimSpaces(m_list->Words.at(W));
    const int X = FitColumn[W];
    const int Y = FitRow[W];
    const bool across = FitAcross[W] == 1;
    // After an across word the next tryCrossing runs the down pass first, and after a down word
    // the across pass.
    m_toggle = across ? 0 : 1;
    if (across)
        m_list->PuzzleArray[X][Y].AcrossWord = std::int16_t(W);
    else
        m_list->PuzzleArray[X][Y].DownWord = std::int16_t(W);
    // The letters go in as the list stores them; only comparisons ignore case.
    for (int k = 0; k < int(word.size()); ++k) {
        PuzzleCell &c = across ? m_list->PuzzleArray[X + k][Y] : m_list->PuzzleArray[X][Y + k];
        c.Letter = word.at(k);
        (across ? c.InAcrossWord : c.InDownWord) = -1;
    }
    m_list->WordPlaced[W] = -1;
    ++m_list->PuzzleWordCount;
    m_run->showWordCount(m_list->PuzzleWordCount);
    // Without this rebuild the next search would fit words against the grid as it was before this
    // word.
    RefreshLines();
}

// Both passes, the one across the last word's direction first; the word goes
// in where it found the most crossings.
void CrosswordGenerator::tryCrossing(int W)
{
    if (placed(W))
        return;
    if (m_toggle == 0) {
        DownPass(W);
        AcrossPass(W);
    } else {
        AcrossPass(W);
        DownPass(W);
    }
    // A positive score means at least one crossing; a word with none stays unplaced for a later
    // round.
    if (FitScore[W] > 0)
        placeWord(W);
}

// The first word is drawn among the longer words; one that cannot stand in
// the grid is drawn again from a widening range, and when the draws give
// none, the longest word that fits is taken.
bool CrosswordGenerator::placeFirstWord(int &Range)
{
    const int entries = m_list->WordList.count();
    // At most one draw per list entry. Each draw widens Range by one, up to the entry count, and
    // Range goes back to the caller widened.
    for (int tries = 0; tries < entries; ++tries) {
        const int W = PickRandomWord(*m_list, *m_run, Range);
        Range = std::min(Range + 1, entries);
        if (W < 0)
            break;
        if (!isGridWord(W))
            continue;
        FitWordAnywhere(W);
        if (FitScore[W] > 0) {
            placeWord(W);
            return true;
        }
    }
    // Walks WordList in its own order and takes the first eligible, unplaced word that fits
    // anywhere.
    for (const SortedBox::Entry &entry : m_list->WordList.entries()) {
        const int W = entry.data;
        if (!isGridWord(W) || placed(W))
            continue;
        FitWordAnywhere(W);
        if (FitScore[W] > 0) {
            placeWord(W);
            return true;
        }
    }
    return false;
}

void CrosswordGenerator::startRun(Letterloom1 &list, RunContext &run)
{
    m_list = &list;
    m_run = &run;
    N = std::max(0, run.arrayDim);
    C = centreLine(N);
    const int WordCount = list.WordCount;
    m_gridWords.assign(WordCount + 1, std::string());
    m_eligible.assign(WordCount + 1, false);
    // Words past the list's Words, and the extra last slot, stay empty and ineligible.
    for (int W = 0; W < WordCount && W < list.Words.size(); ++W) {
        const QString word = trimSpaces(list.Words.at(W));
        m_gridWords[W] = gridLetters(word);
        // A blank inside a word would leave an empty cell in the middle of it.
        m_eligible[W] = !word.isEmpty() && !word.contains(QLatin1Char(' '))
            && !trimSpaces(list.Definitions.value(W)).isEmpty();
    }
    // Lines and the grid get one entry more than N; the flag array is exactly N x N.
    m_inWord.assign(size_t(N) * N, 0);
    AcrossLines.assign(N + 1, std::string());
    DownLines.assign(N + 1, std::string());
    list.PuzzleArray = QList<QList<PuzzleCell>>(N + 1, QList<PuzzleCell>(N + 1));
    list.PuzzleWordCount = 0;
    FitScore.assign(WordCount + 1, 0);
    FitColumn.assign(WordCount + 1, 0);
    FitRow.assign(WordCount + 1, 0);
    FitAcross.assign(WordCount + 1, 0);
    list.WordUsed = QList<std::int16_t>(WordCount + 1, 0);
    list.WordPlaced = QList<std::int16_t>(WordCount + 1, 0);
    m_toggle = 0;
    Extent = GridExtent();

    // The grid is cleared before RefreshLines copies it, so lines and flags start blank.
    InitializeArray();
    InitializePuzLines();
    RefreshLines();
}

bool CrosswordGenerator::CreateCrossword(Letterloom1 &list, RunContext &run)
{
    startRun(list, run);
    const int WordCount = list.WordCount;
    const int entries = list.WordList.count();
    // WordCount = 25 gives 12.5, rounded half to even to 12, capped by the entry count.
    int Range = std::min(int(roundHalfEven(WordCount / 2.0)), entries);
    if (!placeFirstWord(Range)) {
        // The extent is then left empty and no clue numbers are given.
        CenterPuzzle();
        return false;
    }

    bool Stop = false;
    const int draws = int(roundHalfEven(WordCount / 2.0));
    for (int i = 1; i <= draws; ++i) {
        const int W = PickRandomWord(list, run, Range);
        if (W < 0)
            break;
        if (Range - 2 < WordCount)
            Range = std::min(Range + 1, entries);
        if (isGridWord(W))
            tryCrossing(W);
        if (run.shouldEnd(list.PuzzleWordCount)) {
            Stop = true;
            break;
        }
    }

    const int maxWords = run.maxWordCount;
    int Previous = 0;
    // Previous starts at 0 and the first word is already down, so one sweep runs unless the run is
    // full or stopped; further sweeps run only while the last one placed a word.
    while (list.PuzzleWordCount < maxWords && list.PuzzleWordCount > Previous && !Stop) {
        Previous = list.PuzzleWordCount;
        for (const SortedBox::Entry &entry : list.WordList.entries()) {
            const int W = entry.data;
            if (isGridWord(W) && !placed(W)) {
                tryCrossing(W);
                if (list.PuzzleWordCount >= maxWords)
                    Stop = true;
            }
            // Events are pumped for every entry, so a stop request is seen within one entry.
            run.pumpEvents();
            if (run.stopRequested && run.stopRequested())
                Stop = true;
            if (Stop)
                break;
        }
        // continue returns to the loop condition when the sweep placed words, or the run is full,
        // stopped or without orphans.
        if (list.PuzzleWordCount >= maxWords || list.PuzzleWordCount != Previous || Stop
            || !run.allowOrphans)
            continue;
        // Nothing crosses any more: one word apart, then crossing again.
        for (const SortedBox::Entry &entry : list.WordList.entries()) {
            const int W = entry.data;
            if (isGridWord(W) && !placed(W)) {
                FitWordAnywhere(W);
                if (FitScore[W] > 0)
                    placeWord(W);
            }
            run.pumpEvents();
            if (run.stopRequested && run.stopRequested())
                Stop = true;
            // At most one orphan per round: once placed, the count exceeds Previous and crossing
            // resumes; if none fits, the count is unchanged and the loop ends.
            if (Stop || list.PuzzleWordCount > Previous)
                break;
        }
    }

    if (run.setProgress)
        run.setProgress(QStringLiteral("Centering Puzzle"));
    CenterPuzzle();
    return true;
}

void CrosswordGenerator::CenterPuzzle()
{
    GridExtent &e = Extent;
    e = GridExtent();
    int Number = 1;
    // Rows outer, columns inner, so clue numbers run left to right along each row, top row first.
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            PuzzleCell &c = m_list->PuzzleArray[x][y];
            if (c.Letter != ' ') {
                e.MinColumn = e.MinColumn < 0 ? x : std::min(e.MinColumn, x);
                e.MaxColumn = std::max(e.MaxColumn, x);
                // y only grows, so the first lettered row is the smallest and each later one the
                // largest so far.
                e.MinRow = e.MinRow < 0 ? y : e.MinRow;
                e.MaxRow = y;
            }
            // A cell that starts both an across and a down word gets a single number.
            if (c.AcrossWord >= 0 || c.DownWord >= 0)
                c.ClueNumber = QString::number(Number++);
        }
    }
}

GeneratorSpec crosswordSpec(std::shared_ptr<CrosswordGenerator> gen)
{
    GeneratorSpec spec;
    spec.minimumWords = 4;
    spec.tooFewMessage = QStringLiteral(
        "Your word list has fewer than 4 words. You must select a word list with at least 4 "
        "words to create a puzzle.");
    spec.progressTitle = QStringLiteral("Creating Puzzle - Please Wait");
    spec.closingQuestion = QStringLiteral("Puzzle complete. Would you like to view it now?");
    spec.disablesBackground = true;
    spec.shortestWord = [](const Letterloom1 &list) { return shortestGridWord(list, true); };
    // The lambda holds its own copy of the shared pointer, so the generator lives as long as the
    // spec's work.
    spec.work = [gen](Letterloom1 &list, RunContext &run) { gen->CreateCrossword(list, run); };
    return spec;
}
