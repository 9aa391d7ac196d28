// The puzzle's words as the printed, copied and scored lists take them.

#include "puzzlewords.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"

#include <algorithm>
#include <set>

bool isSecondaryLight(const TClue *clue)
{
    return clue && clue->Link && (clue->Link->PrevCol != 0 || clue->Link->PrevRow != 0);
}

QByteArray orderLabel(const QByteArray &alphabet, int number)
{
    const QByteArray letters
        = alphabet.isEmpty() ? QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ") : alphabet;
    const int n = int(letters.size());
    QByteArray label;
    for (int k = number; k > 0; k = (k - 1) / n)
        label.prepend(letters[(k - 1) % n]);
    return label;
}

int TClueOrderRandom::next(int n)
{
    m_state = m_state * 134775813u + 1u;
    return int((std::uint64_t(m_state) * std::uint32_t(n)) >> 32);
}

std::vector<TClueRef> PuzzleWords(const TGrid &grid)
{
    std::vector<TClueRef> words;
    for (int i = 0; i < int(grid.Squares.size()); ++i) {
        const TSquare &s = *grid.Squares[std::size_t(i)];
        for (const bool across : { true, false }) {
            if (!(across ? s.StartsAcross() : s.StartsDown()) || isSecondaryLight(s.Clue(across)))
                continue;
            words.push_back({ grid.GetWord(QPoint(s.Col, s.Row), across, true), i, across });
        }
    }
    return words;
}

std::vector<QByteArrayList> WordsByLength(const TGrid &grid)
{
    std::vector<std::set<QByteArray>> sets(FillInMaxLength - FillInMinLength + 1);
    for (const TClueRef &ref : PuzzleWords(grid)) {
        const int length = int(ref.Word.size());
        if (length < FillInMinLength || length > FillInMaxLength)
            continue;
        const TClue *clue = grid.Squares[std::size_t(ref.Index)]->Clue(ref.Across);
        const std::string text = clue && !clue->Format.isEmpty()
            ? ApplyWordFormat(ref.Word.toStdString(), clue->Format.toStdString())
            : ShowBlanks(ref.Word.toStdString());
        sets[std::size_t(length - FillInMinLength)].insert(QByteArray::fromStdString(text));
    }
    std::vector<QByteArrayList> lists;
    for (const auto &set : sets)
        lists.push_back(QByteArrayList(set.begin(), set.end()));
    return lists;
}

std::vector<TClueRef> SortedClueList(const TGrid &grid)
{
    std::vector<TClueRef> words = PuzzleWords(grid);
    std::stable_sort(words.begin(), words.end(), [](const TClueRef &a, const TClueRef &b) {
        return a.Word.compare(b.Word, Qt::CaseInsensitive) < 0;
    });
    return words;
}

std::vector<TClueRef> RandomClueList(const TGrid &grid)
{
    std::vector<TClueRef> working = PuzzleWords(grid);
    std::vector<TClueRef> result;
    TClueOrderRandom random(grid.ClueOrderSeed);
    while (!working.empty()) {
        const int k = random.next(int(working.size()));
        result.push_back(working[std::size_t(k)]);
        working.erase(working.begin() + k);
    }
    return result;
}

QByteArrayList GetAllWords(const TGrid &grid)
{
    QByteArrayList words;
    for (const TClueRef &ref : PuzzleWords(grid)) {
        if (!ref.Word.contains(EmptyLetter))
            words.append(ref.Word);
    }
    return words;
}

QByteArray FormatFillInHeading(const TGrid &grid, int length, bool single)
{
    const QByteArray &fillInText = grid.FillInText;
    if (fillInText.isEmpty())
        return {};
    // The length goes in by our own hand: the text is the user's, and a
    // format call would read arguments for whatever else it holds.
    QByteArray text;
    for (qsizetype i = 0; i < fillInText.size(); ++i) {
        const char c = fillInText[i];
        if (c == '%' && i + 1 < fillInText.size()) {
            const char next = fillInText[i + 1];
            if (next == 'u' || next == 'd') {
                text += QByteArray::number(length);
                ++i;
                continue;
            }
            if (next == '%') {
                text += '%';
                ++i;
                continue;
            }
        }
        text += c;
    }
    text.truncate(200);
    // "(s)" and the like: gone for one word, kept without the parentheses
    // for several.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf('(', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(')', open + 1);
        if (close < 0)
            break;
        if (single) {
            text.remove(open, close - open + 1);
            from = open;
        } else {
            text.remove(close, 1);
            text.remove(open, 1);
            from = close - 1;
        }
    }
    return text;
}
