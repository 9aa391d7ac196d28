#pragma once

// The automatic fill on its own thread. The search works on its own copy of
// the letters; every change it makes reaches the grid through a hand-over to
// the interface thread, and the grid's real letters change only when the fill
// is committed, so a save or a print during a fill never sees a tentative
// letter.

#include "autofill.h"
#include "gridwright/core/grid.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QSocketNotifier;
class TWordList;

// Tags of the fill buttons and of the fill keys.
constexpr int FillCmdStop = 1; // Stop while filling, Accept once finished
constexpr int FillCmdCancel = 2;
constexpr int FillCmdRefill = 10;

// Track bar positions of the fill's priority.
constexpr int FillPriorityNormal = 3;

// What a fill runs with: the "Grid filling" dialog's choices or the puzzle's
// saved ones.
struct TFillOptions
{
    int MinScore = 0;
    TFillOptimisation Optimisation = foWeak;
    bool WeakThemeOnly = false;
    bool Pangram = false;

    static TFillOptions fromSettings(const TFillSettings &settings);
};

// Minutes, " : " and seconds with two digits.
QString fillTimeText(int seconds);

// The caption beside the tool buttons and the status text of a finished
// fill. The mean is over the words the fill placed (all slots, unless it was
// stopped).
struct TFillResultTexts
{
    QString Caption;
    QString Status;
};
TFillResultTexts fillResultTexts(TFillOptimisation optimisation, bool pangram, int scoreSum,
                                 int wordCount, int themeWordCount, int slotCount);

// The share of its time, in percent, that a fill at a track bar position
// spends asleep. Thread priorities do little for an ordinary user on Linux,
// so positions below normal give the time away themselves.
int fillSleepPercent(int position);

// What a fill asks of the window that runs it, always on the interface
// thread: the window owns the widgets that show the fill.
class TFillWindow
{
public:
    virtual ~TFillWindow() = default;

    // The fill's status text, shown while the window is the active puzzle.
    virtual void showFillStatus(const QString &text) = 0;
    // An interactive fill has finished and waits for Accept, Refill or
    // Cancel; caption goes beside the fill buttons.
    virtual void showFillFinished(const QString &caption) = 0;
    // The fill has ended. With refill the "Grid filling" dialog comes back
    // afterwards, with the no-fit caption when noFit.
    virtual void endFill(bool refill, bool noFit) = 0;
    virtual void showFillError(const QString &text, const QString &caption) = 0;
    virtual void fillBeep() = 0;
};

class TFillThread : public QThread, private FillSink
{
    Q_OBJECT

public:
    // Opens the lists for reading; throws WordListError when one cannot be
    // opened, before anything has started.
    TFillThread(TFillWindow *Window, TGrid *Grid, TWordList *BaseList, int MinScore,
                TWordList *ThemeList);
    // Stops a fill that still runs, releases any wait and waits for the
    // thread: the window may go at any moment without leaving it behind.
    ~TFillThread() override;

    TFillWindow *const Window;
    TGrid *const Grid;
    bool Interactive = true;
    TFillOptimisation Optimisation = foWeak;
    bool WeakThemeOnly = false;
    bool Pangram = false;
    // Interface thread only.
    QString StatusText;
    int ThemeWordCount = 0;
    TFillResult ResultCode = frOK;
    int SlotCount = 0;

    // 0 run (accept once finished), 1 stop and keep, 2 cancel.
    std::atomic<int> &StopState() { return m_engine->StopState; }

    // Interface thread: the user's decision on a finished fill, kept until
    // the thread asks for it whenever it comes. False when one was taken
    // already.
    bool Decide(int stopState);
    // After the fill has ended, the "Grid filling" dialog comes back (with
    // the no-fit caption when noFit).
    void RefillAfterwards(bool noFit);
    void SetPriority(int position);
    int Priority() const { return m_priority.load(std::memory_order_relaxed); }

    // Hand-over routines, run on the interface thread.
    void ShowFillResult();
    void CommitFill();
    void DrawTryWord(int col, int row, bool across, const std::string &letters);
    void RepaintCell(int col, int row);

    // The event counter that turns readable while a hand-over waits for the
    // interface thread, for a caller that has to catch the fill there
    // without serving it.
    int handOverEvents() const { return m_eventFd; }

protected:
    void run() override;
    void Execute();

private:
    class Search;
    friend class Search;

    // FillSink, called on the fill thread.
    void moveCursor(int col, int row) override;
    void selectSquare(int col, int row) override;
    void drawTryWord(int col, int row, bool across, const std::string &letters) override;

    // Runs f on the interface thread and waits for it; false, without
    // running it, once the window has gone.
    bool handOver(std::function<void()> f);
    // Interface thread: runs the request the fill thread is waiting on.
    void serveHandOver();
    // Fill thread: shows the message and waits until it is dismissed.
    void errorMessage(const QString &text, const QString &caption);
    // Interface thread: a hand-over failed; the fill ends with the message.
    void handOverFailed(const QString &text);
    // Fill thread: after a placement, sleeps for its share below normal.
    void throttle();
    void endOfFill();
    void showStatus();

    std::unique_ptr<FillWordSource> m_base;
    std::unique_ptr<FillWordSource> m_theme;
    SeededFillRandom m_random;
    std::unique_ptr<TAutoFill> m_engine;
    std::vector<QPoint> m_region; // the squares the fill may write, in order

    // Everything the two threads exchange passes under this lock; the
    // interface thread is woken through an event counter, so no data rides
    // on the event queue.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_request;
    bool m_served = false;
    int m_eventFd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_abandoned = false;
    bool m_decided = false;
    int m_refill = -1; // -1 none, else the no-fit flag for the dialog

    std::atomic<int> m_priority { FillPriorityNormal };
    QElapsedTimer m_workClock;
    int m_placements = 0;
};
