/*
 * Builds a word-search grid in a Letterloom1 list and turns it into printable rows. startRun must
 * come before any placing, as it binds the list and run that FitWordSearchWord reads;
 * CreateWordSearch then places random picks and afterwards the remaining words in WordList order.
 * Each word tries random starts, taking directions in turn, until its path meets only blanks or
 * equal letters. A success is marked in WordPlaced, counted and kept in placements.
 */
#include "wordsearch.h"

#include "gridletter.h"
#include "letterloom1.h"
#include "llround.h"

#include <algorithm>

using letterloom::roundHalfEven;

int WordSearchGenerator::lineStep(int direction)
{
    // Read together with positionStep, by direction: 0 runs down the lines, 1 climbs a line and
    // moves on one position per letter, 2 runs along a line, 3 descends diagonally. No position
    // step is negative.
    static constexpr int steps[DirectionCount] = { 1, -1, 0, 1 };
    return steps[direction];
}

int WordSearchGenerator::positionStep(int direction)
{
    static constexpr int steps[DirectionCount] = { 0, 1, 1, 1 };
    return steps[direction];
}

bool WordSearchGenerator::hasRoom(int N, int line, int position, int direction, int len)
{
    const int lastLine = line + lineStep(direction) * (len - 1);
    const int lastPosition = position + positionStep(direction) * (len - 1);
    return len > 0 && line >= 0 && position >= 0 && line < N && position < N && lastLine >= 0
        && lastLine < N && lastPosition < N;
}

bool WordSearchGenerator::CheckWSFit(std::string_view Word, std::string_view Mask)
{
    bool fits = Word.size() == Mask.size();
    for (size_t i = 0; fits && i < Word.size(); ++i)
        fits = Mask[i] == ' ' || Mask[i] == Word[i];
    return fits;
}

bool WordSearchGenerator::placeable(int W) const
{
    if (W < 0 || W >= m_list->WordCount || W >= m_list->Words.size())
        return false;
    const QString word = trimSpaces(m_list->Words.at(W));
    // A blank inside a word would leave a cell for a filler letter in the
    // middle of it, and an empty word has nothing to hide.
    return !word.isEmpty() && !word.contains(QLatin1Char(' '));
}

bool WordSearchGenerator::FitWordSearchWord(int W)
{
    if (!placeable(W))
        return false;
    QString word = trimSpaces(m_list->Words.at(W));
    std::string letters = gridLetters(word);
    const int Len = int(word.size());
    bool reversed = false;
    QList<QList<PuzzleCell>> &grid = m_list->PuzzleArray;
    std::string Mask(Len, ' ');

    for (int tries = 0; tries < Tries; ++tries) {
        // A fresh start cell is drawn on each try; the min keeps a product that reaches N inside
        // the grid.
        const int A = std::min(int(float(N) * m_run->random->next()), N - 1);
        const int B = std::min(int(float(N) * m_run->random->next()), N - 1);
        // NextDirection is a member, so directions rotate across tries and across words alike.
        const int direction = NextDirection;
        NextDirection = (NextDirection + 1) % DirectionCount;
        if (hasRoom(N, A, B, direction, Len)) {
            const int dl = lineStep(direction);
            const int dp = positionStep(direction);
            for (int k = 0; k < Len; ++k)
                Mask[k] = char(gridLetter(grid[A + k * dl][B + k * dp].Letter));
            if (CheckWSFit(letters, Mask)) {
                // The letters go in as the list stores them; only comparisons
                // ignore case.
                for (int k = 0; k < Len; ++k)
                    grid[A + k * dl][B + k * dp].Letter = word.at(k);
                // -1 marks the word as placed, so the second pass of CreateWordSearch skips it.
                m_list->WordPlaced[W] = -1;
                ++m_list->PuzzleWordCount;
                placements.push_back({ W, A, B, direction, reversed, Len });
                return true;
            }
        }
        // With orphans allowed, each failed try flips the word, so alternate tries place it
        // backwards, as reversed records.
        if (m_run->allowOrphans) {
            std::reverse(word.begin(), word.end());
            std::reverse(letters.begin(), letters.end());
            reversed = !reversed;
        }
    }
    return false;
}

void WordSearchGenerator::startRun(Letterloom1 &list, RunContext &run)
{
    m_list = &list;
    m_run = &run;
    N = std::max(0, run.arrayDim);
    const int WordCount = list.WordCount;
    // One extra line and position are allocated. Placement uses indices 0 to N-1 only, and
    // wordSearchRows derives N from the extra size.
    list.PuzzleArray = QList<QList<PuzzleCell>>(N + 1, QList<PuzzleCell>(N + 1));
    list.PuzzleWordCount = 0;
    list.WordUsed = QList<std::int16_t>(WordCount + 1, 0);
    list.WordPlaced = QList<std::int16_t>(WordCount + 1, 0);
    placements.clear();
}

void WordSearchGenerator::CreateWordSearch(Letterloom1 &list, RunContext &run)
{
    startRun(list, run);
    // Without a grid or a random source, the list is left reset with nothing placed.
    if (N == 0 || !run.random)
        return;
    const int WordCount = list.WordCount;
    // Ties round to even: 7 words give 4, and 5 words give 2.
    const int half = int(roundHalfEven(WordCount / 2.0));

    // The first word is drawn among the longer half of the list. Only words
    // that found a place count, the first one included.
    int Range = half;
    const int first = PickRandomWord(list, run, Range);
    ++Range;
    if (first >= 0)
        FitWordSearchWord(first);

    bool Stop = false;
    for (int i = 1; i <= half; ++i) {
        const int W = PickRandomWord(list, run, Range);
        if (W < 0)
            break;
        // Range widens by one per pick while Range-2 is below WordCount, capped at the number of
        // entries in WordList.
        if (Range - 2 < WordCount)
            Range = std::min(Range + 1, list.WordList.count());
        FitWordSearchWord(W);
        run.showWordCount(list.PuzzleWordCount);
        run.pumpEvents();
        if (run.shouldEnd(list.PuzzleWordCount)) {
            Stop = true;
            break;
        }
    }
    if (Stop)
        return;

    // Then each word not yet placed, from the longest to the shortest, once.
    for (const SortedBox::Entry &entry : list.WordList.entries()) {
        const int W = entry.data;
        // Skips item numbers out of range, entries lacking a word or a definition, and words
        // already placed.
        if (W >= 0 && W < WordCount && !list.Words.value(W).isEmpty()
            && !list.Definitions.value(W).isEmpty() && !list.WordPlaced.value(W)) {
            FitWordSearchWord(W);
            run.showWordCount(list.PuzzleWordCount);
            if (list.PuzzleWordCount >= run.maxWordCount)
                Stop = true;
        }
        run.pumpEvents();
        if (Stop || (run.stopRequested && run.stopRequested()))
            break;
    }
}

GeneratorSpec wordSearchSpec(std::shared_ptr<WordSearchGenerator> gen)
{
    GeneratorSpec spec;
    spec.minimumWords = 4;
    spec.tooFewMessage = QStringLiteral(
        "Your word list has fewer than 4 words. You must select a word list with at least 4 "
        "words to create a puzzle.");
    spec.progressTitle = QStringLiteral("Creating Puzzle - Please Wait");
    spec.closingQuestion = QStringLiteral("Puzzle complete. Would you like to view it now?");
    // Its random round hides words without a definition as well.
    spec.shortestWord = [](const Letterloom1 &list) { return shortestGridWord(list, false); };
    // The lambda holds a share of gen, which keeps the generator alive as long as the spec's work
    // function.
    spec.work = [gen](Letterloom1 &list, RunContext &run) { gen->CreateWordSearch(list, run); };
    return spec;
}

QStringList wordSearchRows(const QList<QList<PuzzleCell>> &grid, bool key, RandomSource &random)
{
    // The grid holds one line more than its size N, as startRun allocates it.
    const int N = std::max(0, int(grid.size()) - 1);
    QStringList rows;
    for (int i = 0; i < N; ++i) {
        const QList<PuzzleCell> &line = grid.at(i);
        QString row;
        row.reserve(N);
        for (int j = 0; j < N; ++j) {
            const QChar letter = j < line.size() ? line.at(j).Letter : QLatin1Char(' ');
            // Placed letters print as capitals. A blank becomes '_' in the key, else a random
            // letter, drawn once per blank in row order, so a repeated random sequence repeats the
            // filler. A draw of 0.5 gives 13, which is 'N', and the min keeps 26 at 'Z'.
            if (letter != QLatin1Char(' '))
                row += capitalLetter(letter);
            else if (key)
                row += QLatin1Char('_');
            else
                row += QLatin1Char(char('A' + std::min(int(26 * random.next()), 25)));
        }
        rows << row;
    }
    return rows;
}
