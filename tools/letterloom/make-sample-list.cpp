// Writes a sample word list (.DAT) from WordNet: the most used words of up to
// 11 letters, each with the first definition of its most used sense.
//
//   make-sample-list [--wordnet DIR] [--count N] OUTPUT
//
// Word use is WordNet's sense-tagged count (cntlist.rev); definitions come
// from the glosses of data.noun, data.verb, data.adj and data.adv.

#include "letterloom/core/wordrecord.h"
#include "platform/savecommit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

struct Sense
{
    int count = 0;
    QString pos; // n, v, a, r
    qint64 offset = -1;
};

const QHash<QChar, QString> posFiles = {
    { u'n', QStringLiteral("noun") }, { u'v', QStringLiteral("verb") },
    { u'a', QStringLiteral("adj") },  { u's', QStringLiteral("adj") },
    { u'r', QStringLiteral("adv") },
};

// Accepts only 3 to 11 lowercase ASCII letters, so lemmas with underscores (multiword entries),
// hyphens, digits or capitals are dropped before they are counted.
bool plainWord(const QString &lemma)
{
    static const QRegularExpression letters(QStringLiteral("^[a-z]{3,11}$"));
    return letters.match(lemma).hasMatch();
}

// The definition part of a gloss: up to the first ';' and before any quoted
// example.
QString definitionOf(const QString &gloss)
{
    // For example, the gloss a small dog; "it barked" gives a small dog. A quote inside the first
    // part also cuts the definition there.
    QString def = gloss.section(QLatin1Char(';'), 0, 0).trimmed();
    const qsizetype quote = def.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        def = def.left(quote).trimmed();
    return def;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("wordnet"), QStringLiteral("WordNet dictionary folder."),
                       QStringLiteral("dir"), QStringLiteral("/usr/share/wordnet") });
    parser.addOption({ QStringLiteral("count"), QStringLiteral("Number of words."),
                       QStringLiteral("n"), QStringLiteral("400") });
    parser.addPositionalArgument(QStringLiteral("output"),
                                 QStringLiteral("The .DAT file to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);
    const QString dir = parser.value(QStringLiteral("wordnet"));
    // A value that is not a number becomes 0, and then no records are written.
    const int wanted = parser.value(QStringLiteral("count")).toInt();

    // cntlist.rev: "sense_key sense_number tag_count", sense_key = lemma%ss_type:...
    QFile counts(dir + QStringLiteral("/cntlist.rev"));
    if (!counts.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(counts.fileName()));
        return 1;
    }
    QHash<QString, int> useCount;
    QHash<QString, QPair<int, QChar>> bestSense; // lemma -> (count, pos)
    while (!counts.atEnd()) {
        const QList<QByteArray> f = counts.readLine().trimmed().split(' ');
        if (f.size() != 3)
            continue;
        const QString key = QString::fromLatin1(f[0]);
        const QString lemma = key.section(QLatin1Char('%'), 0, 0);
        if (!plainWord(lemma))
            continue;
        const int n = f[2].toInt();
        // The total use count sums every tagged sense of the lemma, whatever its part of speech.
        useCount[lemma] += n;
        const QChar pos
            = QLatin1Char("?nvars"[qBound(0, key.section(QLatin1Char('%'), 1).left(1).toInt(), 5)]);
        // Only a strictly higher count replaces the stored sense, so ties keep the first seen. A
        // lemma whose counts are all 0 never gets an entry, so its default null QChar finds no
        // file and the lemma is skipped.
        if (n > bestSense.value(lemma).first)
            bestSense[lemma] = { n, pos };
    }

    QList<QString> lemmas = useCount.keys();
    // Most used lemmas come first, and equal totals fall back to alphabetical order so the output
    // does not depend on hash order.
    std::sort(lemmas.begin(), lemmas.end(), [&](const QString &a, const QString &b) {
        return useCount[a] != useCount[b] ? useCount[a] > useCount[b] : a < b;
    });

    // Index lines give each lemma's synsets per part of speech, most used first.
    QHash<QString, QHash<QString, qint64>> firstSynset; // file -> lemma -> offset
    for (const QString &file : { QStringLiteral("noun"), QStringLiteral("verb"),
                                 QStringLiteral("adj"), QStringLiteral("adv") }) {
        QFile index(dir + QStringLiteral("/index.") + file);
        if (!index.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(index.fileName()));
            return 1;
        }
        while (!index.atEnd()) {
            const QByteArray line = index.readLine();
            // Lines starting with a space are the index file's licence header.
            if (line.startsWith(' '))
                continue;
            const QList<QByteArray> f = line.trimmed().split(' ');
            if (f.size() < 6)
                continue;
            // The last synset_cnt fields of an index line are synset offsets, most used first. In
            // "dog n 1 0 1 0 02084071", synsets is 1, so f[7 - 1] is 02084071.
            const int synsets = f[2].toInt();
            if (synsets > 0)
                firstSynset[file].insert(QString::fromLatin1(f[0]),
                                         f[f.size() - synsets].toLongLong());
        }
    }

    QHash<QString, QFile *> data;
    for (const QString &file : { QStringLiteral("noun"), QStringLiteral("verb"),
                                 QStringLiteral("adj"), QStringLiteral("adv") }) {
        // Parenting to app makes the application object delete these files on exit.
        auto *f = new QFile(dir + QStringLiteral("/data.") + file, &app);
        if (!f->open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f->fileName()));
            return 1;
        }
        data.insert(file, f);
    }

    QList<WordRecord> records;
    for (const QString &lemma : lemmas) {
        // Only accepted records count toward the limit, so skipped lemmas let later ones in.
        if (records.size() >= wanted)
            break;
        const QString file = posFiles.value(bestSense.value(lemma).second);
        // The definition comes from the lemma's first synset in the part of speech of its best
        // tagged sense, not necessarily from that sense itself. A missing lemma yields -1.
        const qint64 offset = firstSynset.value(file).value(lemma, -1);
        if (file.isEmpty() || offset < 0)
            continue;
        QFile *f = data.value(file);
        // The index offset is a byte offset into the data file, so one readLine after the seek
        // reads exactly that synset.
        if (!f->seek(offset))
            continue;
        const QString line = QString::fromUtf8(f->readLine());
        const QString words = line.section(QLatin1String(" | "), 0, 0);
        // Names (capitalised in the synset) make poor puzzle words.
        if (words.contains(QLatin1Char(' ') + lemma.at(0).toUpper() + lemma.mid(1)
                           + QLatin1Char(' ')))
            continue;
        const QString def = definitionOf(line.section(QLatin1String(" | "), 1));
        // Definitions longer than the record field are dropped, not truncated.
        if (def.isEmpty() || def.size() > WordRecord::DefinitionLength)
            continue;
        records.append(WordRecord { lemma.toUpper(), def, WordRecord::Live });
    }
    // The choice of words follows use count, but the file is written in alphabetical order.
    std::sort(records.begin(), records.end(),
              [](const WordRecord &a, const WordRecord &b) { return a.Word < b.Word; });

    // QSaveFile keeps the written records in a temporary file until it is committed.
    QSaveFile out(parser.positionalArguments().first());
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
        return 1;
    }
    for (const WordRecord &r : records)
        out.write(r.encode());
    if (!platform::commitSaveFile(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
        return 1;
    }
    std::printf("%lld words written to %s\n", static_cast<long long>(records.size()),
                qPrintable(out.fileName()));
    return 0;
}
