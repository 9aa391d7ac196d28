// Times the "Find Anagrams" window on long searches, as a user sees it:
//   anagram-window-bench LIST.LST [--max-words N] [--min-score S] TEXT...
// For each text it opens the window, types the text, clicks "&Find" and
// prints TEXT<TAB>ROWS<TAB>FIRST<TAB>DONE<TAB>PAUSE<TAB>PEAK: the rows
// listed, the seconds until the first rows were drawn and until the
// search ended with every row listed, the longest time in seconds that the
// window did not answer (the longest gap between two turns of a 10 ms
// heartbeat timer, watched until half a second after the end) and the peak
// resident memory of the process so far in MB. N and S are the settings'
// defaults (5 words, lowest score 5) unless given. Runs under any Qt
// platform; QT_QPA_PLATFORM=offscreen needs no display.

#include "bench/peakmemory.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistregistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int SettleMs = 500;

// Notes when the list is first drawn with rows in it.
class FirstRowsDrawn : public QObject
{
public:
    FirstRowsDrawn(QAbstractItemView &view, const QElapsedTimer &clock)
        : m_view(view), m_clock(clock)
    {
        view.viewport()->installEventFilter(this);
    }
    qint64 at = -1;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (at < 0 && event->type() == QEvent::Paint && m_view.model()->rowCount() > 0)
            at = m_clock.nsecsElapsed();
        return false;
    }

private:
    QAbstractItemView &m_view;
    const QElapsedTimer &m_clock;
};

class OneList : public TWordListRegistry
{
public:
    OneList(TWordList &list) : m_list(list) { }
    TWordListEntries lists() const override { return { { QStringLiteral("Bench"), &m_list } }; }

private:
    TWordList &m_list;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("LIST.LST"), QStringLiteral("the word list"));
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("texts to search"),
                                 QStringLiteral("TEXT..."));
    const TMainSettings defaults;
    const QCommandLineOption maxWords(
        QStringLiteral("max-words"), QStringLiteral("most words in an anagram"),
        QStringLiteral("N"), QString::number(defaults.ListUsage.MaxAnags));
    const QCommandLineOption minScore(QStringLiteral("min-score"),
                                      QStringLiteral("lowest score of a word"), QStringLiteral("S"),
                                      QString::number(defaults.ListUsage.MinAnagScore));
    parser.addOptions({ maxWords, minScore });
    parser.addHelpOption();
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() < 2)
        parser.showHelp(2);

    TWordList list(args[0]);
    if (!list.Info().HeaderRead) {
        std::fprintf(stderr, "%s is not a word list\n", qPrintable(args[0]));
        return 1;
    }
    OneList lists(list);
    TMainSettings settings;
    settings.AnagramList = QStringLiteral("Bench");
    settings.ListUsage.MaxAnags = parser.value(maxWords).toInt();
    settings.ListUsage.MinAnagScore = parser.value(minScore).toInt();

    TAnagDi dialog(lists, settings);
    dialog.show();
    auto *word = dialog.findChild<QComboBox *>(QStringLiteral("AnagWord"));
    auto *find = dialog.findChild<QPushButton *>(QStringLiteral("FindBut"));
    auto *finds = dialog.findChild<QAbstractItemView *>(QStringLiteral("TheFinds"));
    if (!word || !find || !finds) {
        std::fprintf(stderr, "the window lacks its word box, Find button or result list\n");
        return 1;
    }

    for (const QString &text : args.mid(1)) {
        QElapsedTimer clock;
        FirstRowsDrawn first(*finds, clock);
        qint64 lastBeat = 0;
        qint64 longestPause = 0;
        QTimer heartbeat;
        heartbeat.setInterval(10);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestPause = std::max(longestPause, now - lastBeat);
            lastBeat = now;
        });
        // A loop of its own: the application's quit would close the window.
        QEventLoop loop;
        qint64 done = -1;
        const auto connection = QObject::connect(&dialog, &TAnagDi::searchEnded, [&] {
            done = clock.nsecsElapsed();
            // The heartbeat goes on a while, for the work the window still
            // has with the rows listed last.
            QTimer::singleShot(SettleMs, &loop, &QEventLoop::quit);
        });

        word->setEditText(text);
        clock.start();
        heartbeat.start();
        // The click is handled from the event loop, as a user's would be.
        QTimer::singleShot(0, find, &QPushButton::click);
        loop.exec();
        heartbeat.stop();
        QObject::disconnect(connection);
        if (done < 0)
            return 1;
        const int rows = finds->model()->rowCount();
        std::printf("%s\t%d\t%.3f\t%.3f\t%.3f\t%.0f\n", qPrintable(text), rows,
                    double(first.at) / 1e9, double(done) / 1e9, double(longestPause) / 1e9,
                    peakMegabytes());
        std::fflush(stdout);
    }
    return 0;
}
