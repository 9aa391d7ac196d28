#include "matchquiz.h"

#include "gridletter.h"
#include "letterloom1.h"

#include <QSet>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

void chooseWords(Letterloom1 &list, RunContext &run, bool distinctWords)
{
    const int WordCount = list.WordCount;
    list.WordUsed = QList<std::int16_t>(WordCount + 1, 0);
    list.WordPlaced = QList<std::int16_t>(WordCount + 1, 0);
    list.PuzzleWordCount = 0;
    if (list.DefinitionOrder.size() < WordCount + 1)
        list.DefinitionOrder = QList<std::int16_t>(WordCount + 1, 0);

    // Past its tries a draw may hand back a word chosen before; a word
    // stands in the puzzle only once. Nor may a definition stand twice: its
    // line would have two right answers.
    std::vector<bool> chosen(WordCount + 1, false);
    QSet<QString> definitions;
    std::set<std::string> words;
    const auto choose = [&](int W) {
        if (W < 0 || W >= WordCount || chosen[W] || list.Words.value(W).isEmpty()
            || list.Definitions.value(W).isEmpty())
            return;
        const QString definition = list.Definitions.value(W).toCaseFolded();
        if (definitions.contains(definition))
            return;
        // Letters compared as the generators compare them.
        const std::string word = gridLetters(trimSpaces(list.Words.value(W)));
        if (distinctWords && !words.insert(word).second)
            return;
        definitions.insert(definition);
        chosen[W] = true;
        list.DefinitionOrder[list.PuzzleWordCount++] = std::int16_t(W);
        run.showWordCount(list.PuzzleWordCount);
    };

    const int Range = std::min(WordCount, int(list.WordList.count()));
    bool Stop = false;
    for (int i = 1; i <= WordCount; ++i) {
        const int W = PickRandomWord(list, run, Range);
        if (W < 0)
            break;
        choose(W);
        run.pumpEvents();
        if (run.shouldEnd(list.PuzzleWordCount)) {
            Stop = true;
            break;
        }
    }
    if (Stop)
        return;

    // Every word with a definition that the draws touched is chosen by now
    // (or stands aside for its definition or word), so the words not chosen
    // are those never drawn.
    for (const SortedBox::Entry &entry : list.WordList.entries()) {
        choose(entry.data);
        run.pumpEvents();
        if (run.shouldEnd(list.PuzzleWordCount))
            break;
    }
}

void shuffleWords(Letterloom1 &list, RandomSource &random)
{
    const int count = list.PuzzleWordCount;
    list.WordOrder = QList<std::int16_t>(std::max(count, list.WordCount) + 1, 0);
    list.AnswerNumber = QList<std::int16_t>(std::max(count, list.WordCount) + 1, 0);
    for (int i = 0; i < count; ++i) {
        int Slot = std::clamp(int(count * double(random.next()) + 1), 1, count);
        // A free row always exists, so the probing ends within count steps.
        while (list.AnswerNumber[Slot - 1] != 0)
            Slot = Slot % count + 1;
        list.AnswerNumber[Slot - 1] = std::int16_t(i + 1);
        list.WordOrder[Slot - 1] = list.DefinitionOrder[i];
    }
}

void SetUpMatch(Letterloom1 &list, RunContext &run)
{
    const int size = list.WordCount + 1;
    list.DefinitionOrder = QList<std::int16_t>(size, 0);
    list.WordOrder = QList<std::int16_t>(size, 0);
    list.AnswerNumber = QList<std::int16_t>(size, 0);
    // A word shown twice would have two numbers, and the key would mark one
    // of them wrong.
    chooseWords(list, run, true);
    if (run.random)
        shuffleWords(list, *run.random);
}

void SetUpQuiz(Letterloom1 &list, RunContext &run)
{
    list.DefinitionOrder = QList<std::int16_t>(list.WordCount + 1, 0);
    chooseWords(list, run);
}

namespace {

GeneratorSpec listSpec(int minimum, const QString &puzzleName, const QString &closingQuestion)
{
    GeneratorSpec spec;
    spec.minimumWords = minimum;
    spec.tooFewMessage = QStringLiteral("Your word list has fewer than %1 words. You must select a "
                                        "word list with at least %1 words to create %2.")
                             .arg(minimum)
                             .arg(puzzleName);
    spec.progressTitle = QStringLiteral("Creating List - Please Wait");
    spec.closingQuestion = closingQuestion;
    return spec;
}

} // namespace

GeneratorSpec matchSpec()
{
    GeneratorSpec spec
        = listSpec(4, QStringLiteral("a word match puzzle"),
                   QStringLiteral("Puzzle complete. Would you like to view it now?"));
    spec.work = SetUpMatch;
    return spec;
}

GeneratorSpec quizSpec()
{
    GeneratorSpec spec = listSpec(2, QStringLiteral("a puzzle"),
                                  QStringLiteral("Quiz complete. Would you like to view it now?"));
    spec.work = SetUpQuiz;
    return spec;
}
