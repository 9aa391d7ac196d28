// Times the clue database on real files:
//
//   cluedb-bench DATABASE.CDB [--merge OTHER.CDB] [--lookup] [WORD...]
//
// Works on a copy of DATABASE.CDB in a temporary folder, so the file given
// is never changed. Prints, one step a line, STEP<TAB>COUNT<TAB>MILLISECONDS:
// indexing the database from scratch, reading its index file, looking up
// the words given (or, with --lookup and no words, 1,000 answers taken
// evenly from the database) and merging OTHER.CDB into it.

#include "benchfile.h"
#include "gridwright/clues/cluedatabase.h"
#include "gridwright/words/stringlist.h"

#include "platform/error.h"
#include "platform/notice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void report(const char *step, qint64 count, const QElapsedTimer &timer)
{
    std::printf("%s\t%lld\t%.1f\n", step, count, double(timer.nsecsElapsed()) / 1e6);
}

// Every n-th answer of the database, for look-ups of words that are there.
std::vector<std::string> sampleAnswers(const QString &path, int wanted)
{
    QFile file(path);
    std::vector<std::string> all;
    if (!file.open(QIODevice::ReadOnly))
        return all;
    std::string previous;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const qsizetype blank = line.indexOf(' ');
        if (blank <= 0)
            continue;
        std::string answer = line.left(blank).toStdString();
        if (answer != previous)
            all.push_back(answer);
        previous = std::move(answer);
    }
    std::vector<std::string> sample;
    if (all.empty())
        return sample;
    for (int i = 0; i < wanted; ++i)
        sample.push_back(all[size_t(i) * all.size() / size_t(wanted)]);
    return sample;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DATABASE.CDB"), QStringLiteral("the database"));
    parser.addPositionalArgument(QStringLiteral("WORD"), QStringLiteral("answers to look up"),
                                 QStringLiteral("[WORD...]"));
    const QCommandLineOption merge(QStringLiteral("merge"), QStringLiteral("database to merge"),
                                   QStringLiteral("OTHER.CDB"));
    const QCommandLineOption lookup(QStringLiteral("lookup"),
                                    QStringLiteral("look up 1,000 answers of the database"));
    parser.addOptions({ merge, lookup });
    parser.addHelpOption();
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        parser.showHelp(2);

    // The bench measures; messages go to the terminal.
    platform::setNoticeSink([](const platform::Notice &notice) {
        std::fprintf(stderr, "%s\n", qPrintable(notice.text));
    });
    try {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("BENCH.CDB"));
        if (!dir.isValid())
            throw platform::Error(QStringLiteral("cannot make a temporary folder"));
        // Read as the program reads a database.
        if (const QString failed = copyBenchFile(args[0], copy, platform::MaxOffsetFileBytes);
            !failed.isEmpty())
            throw platform::Error(failed);
        std::printf("database\t%lld bytes\n", QFileInfo(copy).size());

        QElapsedTimer timer;
        timer.start();
        auto db = std::make_unique<TClueDatabase>(copy);
        report("index", qint64(db->Index().size()), timer);

        timer.start();
        db = std::make_unique<TClueDatabase>(copy);
        report("read-index", qint64(db->Index().size()), timer);

        std::vector<std::string> words;
        for (const QString &word : args.mid(1))
            words.push_back(word.toStdString());
        if (words.empty() && parser.isSet(lookup))
            words = sampleAnswers(copy, 1000);
        if (!words.empty()) {
            TStringList clues;
            qint64 found = 0;
            timer.start();
            for (const std::string &word : words)
                found += db->GetClues(word, clues);
            report("lookup", qint64(words.size()), timer);
            std::printf("clues found\t%lld\n", found);
            if (!args.mid(1).isEmpty())
                for (int i = 0; i < clues.Count(); ++i)
                    std::printf("  %s\n", clues.Get(i).c_str());
        }

        if (parser.isSet(merge)) {
            const qint64 before = QFileInfo(copy).size();
            const qint64 other = QFileInfo(parser.value(merge)).size();
            timer.start();
            db->MergeDatabase(parser.value(merge));
            report("merge", before + other, timer);
            std::printf("merged\t%lld + %lld -> %lld bytes, %zu blocks\n", before, other,
                        QFileInfo(copy).size(), db->Index().size());
        }
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
