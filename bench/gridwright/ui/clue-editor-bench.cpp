// Times the clue editor ("Edit Clue") on a long clue, as a user meets it:
//   clue-editor-bench CHARACTERS [--idle SECONDS] [--switches N]
// The grid is CAT across and CAB down; the across clue is the plain text
// "w1 w2 w3 ..." cut to CHARACTERS characters. The editor opens on it with
// the text box focused, and the program prints, tab-separated:
//   open=T      seconds until the editor was shown and had painted
//   idle=P%     the processor time the process used while nothing happened
//               for SECONDS (10 by default), as a share of one core
//   pause=T     the longest time in seconds the editor did not answer while
//               idle (the longest gap between two turns of a 10 ms heartbeat)
//   switch=T    the slowest of N (3 by default) switches to the other tab
//               and back, each from the click to the repaint that follows
//   peak=MB     the peak resident memory of the process
// Runs under any Qt platform; QT_QPA_PLATFORM=offscreen needs no display.

#include "bench/peakmemory.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double processSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Lets the event loop run for ms milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Seconds from a click on the tab at index to the end of the repaint of
// the editor that follows it.
double switchTab(QTabBar &tabs, int index)
{
    QWidget *window = tabs.window();
    QElapsedTimer clock;
    clock.start();
    const QPoint at = tabs.tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tabs.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tabs.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &press);
    QApplication::sendEvent(&tabs, &release);
    window->repaint();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("CHARACTERS"),
                                 QStringLiteral("the length of the clue"));
    const QCommandLineOption idleOption(QStringLiteral("idle"),
                                        QStringLiteral("seconds to watch the idle editor"),
                                        QStringLiteral("SECONDS"), QStringLiteral("10"));
    const QCommandLineOption switchOption(QStringLiteral("switches"),
                                          QStringLiteral("tab switches to time"),
                                          QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({ idleOption, switchOption });
    parser.addHelpOption();
    parser.process(app);
    bool ok = false;
    const qsizetype length = parser.positionalArguments().value(0).toLongLong(&ok);
    const double idleSeconds = parser.value(idleOption).toDouble();
    const int switches = parser.value(switchOption).toInt();
    if (!ok || length < 1 || idleSeconds <= 0 || switches < 0)
        parser.showHelp(2);

    // C A T
    // A # #
    // B # #
    TGrid grid(3, 3, QString());
    grid.ClueFont = QFont(QStringLiteral("Arial"), 10);
    grid.FontNamesChange();
    const char *rows[] = { "CAT", "A##", "B##" };
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            TSquare &square = *grid.SquareAt(c, r);
            if (rows[r - 1][c - 1] == '#')
                grid.MakeBlock(square);
            else
                grid.SetSquareContent(rows[r - 1][c - 1], square);
        }
    }
    QByteArray text;
    text.reserve(length + 16);
    for (int i = 1; text.size() < length; ++i)
        text += 'w' + QByteArray::number(i) + ' ';
    text.truncate(length);
    auto clue = std::make_unique<TClue>();
    clue->PlainText = true;
    clue->Text = text;
    clue->Format = "3";
    grid.SquareAt(1, 1)->AcrossClue = std::move(clue);
    grid.SquareAt(1, 1)->Flags |= sfAcrossClue;
    grid.CursorPos = QPoint(1, 1);
    grid.Across = true;

    TMainSettings settings;
    TEditDi editor(settings);
    auto *tabs = editor.findChild<QTabBar *>(QStringLiteral("DirTabs"));
    auto *box = editor.findChild<QTextEdit *>(QStringLiteral("ClueText"));
    if (!tabs || !box) {
        std::fprintf(stderr, "the editor lacks its tabs or its clue box\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    editor.BeginEdit(grid);
    editor.show();
    editor.activateWindow();
    box->setFocus();
    editor.repaint();
    const double open = double(clock.nsecsElapsed()) / 1e9;
    // What the editor does once, after it is shown (the stored clues, a
    // late layout), is not idling.
    runFor(1000);

    qint64 lastBeat = clock.nsecsElapsed();
    qint64 longestPause = 0;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestPause = std::max(longestPause, now - lastBeat);
        lastBeat = now;
    });
    const double cpuBefore = processSeconds();
    const qint64 wallBefore = clock.nsecsElapsed();
    heartbeat.start();
    runFor(int(idleSeconds * 1000));
    heartbeat.stop();
    const double idleShare
        = (processSeconds() - cpuBefore) / (double(clock.nsecsElapsed() - wallBefore) / 1e9);

    double slowestSwitch = 0;
    for (int i = 0; i < switches && tabs->count() > 1; ++i) {
        slowestSwitch = std::max(slowestSwitch, switchTab(*tabs, 1));
        runFor(600);
        slowestSwitch = std::max(slowestSwitch, switchTab(*tabs, 0));
        runFor(600);
    }
    if (box->toPlainText().size() != length) {
        std::fprintf(stderr, "the clue box does not hold the clue\n");
        return 1;
    }
    std::printf("characters=%lld\topen=%.3f\tidle=%.1f%%\tpause=%.3f\tswitch=%.3f\tpeak=%.0f\n",
                static_cast<long long>(length), open, idleShare * 100, double(longestPause) / 1e9,
                slowestSwitch, peakMegabytes());
    return 0;
}
