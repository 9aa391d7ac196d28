#include "fillthread.h"

#include "gridwright/core/history.h"

#include <QRandomGenerator>
#include <QSocketNotifier>

#include <algorithm>
#include <stdexcept>

#include <sys/eventfd.h>
#include <unistd.h>

TFillOptions TFillOptions::fromSettings(const TFillSettings &settings)
{
    TFillOptions options;
    options.MinScore = settings.MinScore;
    options.Optimisation
        = settings.Optimisation <= foNone ? TFillOptimisation(settings.Optimisation) : foWeak;
    options.WeakThemeOnly = settings.WeakThemeOnly != 0;
    options.Pangram = settings.Pangrammatic != 0;
    return options;
}

QString fillTimeText(int seconds)
{
    return QStringLiteral("%1 : %2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TFillResultTexts fillResultTexts(TFillOptimisation optimisation, bool pangram, int scoreSum,
                                 int wordCount, int themeWordCount, int slotCount)
{
    const QString mean
        = QString::number(wordCount > 0 ? double(scoreSum) / wordCount : 0.0, 'f', 2);
    TFillResultTexts texts;
    if (optimisation == foThemeWords)
        texts.Caption = QStringLiteral("Theme Words: %1/%2").arg(themeWordCount).arg(slotCount);
    else if (!pangram)
        texts.Caption = QStringLiteral("Mean score: ") + mean;
    texts.Status = optimisation == foThemeWords && !pangram
        ? QStringLiteral("Fill completed.  Mean Score: ") + mean
        : QStringLiteral("Fill completed");
    return texts;
}

int fillSleepPercent(int position)
{
    switch (position) {
    case 0: // idle
        return 75;
    case 1: // lowest
        return 50;
    case 2: // lower
        return 25;
    default:
        return 0;
    }
}

// The search with the thread's pace after every placement.
class TFillThread::Search : public TAutoFill
{
public:
    Search(TFillThread &owner, const FillGrid &grid, FillWordSource *base, int minScore,
           FillWordSource *theme)
        : TAutoFill(grid, base, minScore, theme, owner.m_random, &owner), m_owner(owner)
    {
    }
    void PlaceWord(const char *Word, int Length, int Col, int Row, bool Across, int Depth) override
    {
        TAutoFill::PlaceWord(Word, Length, Col, Row, Across, Depth);
        m_owner.throttle();
    }

private:
    TFillThread &m_owner;
};

TFillThread::TFillThread(TFillWindow *Window, TGrid *Grid, TWordList *BaseList, int MinScore,
                         TWordList *ThemeList)
    : Window(Window), Grid(Grid), m_random(QRandomGenerator::global()->generate())
{
    m_base = std::make_unique<WordListFillSource>(*BaseList);
    if (ThemeList)
        m_theme = std::make_unique<WordListFillSource>(*ThemeList);
    m_engine = std::make_unique<Search>(*this, FillGrid::fromGrid(*Grid), m_base.get(), MinScore,
                                        m_theme.get());
    m_eventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_eventFd < 0)
        throw std::runtime_error("The fill could not be started: no event channel is left.");
    m_notifier = new QSocketNotifier(m_eventFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TFillThread::serveHandOver);
}

TFillThread::~TFillThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_engine->StopState.store(FillCmdCancel);
    }
    m_wake.notify_all();
    wait();
    // Pairs with the thread's last step, so its work is seen as done.
    std::lock_guard lock(m_mutex);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_eventFd);
}

bool TFillThread::Decide(int stopState)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_decided)
            return false;
        m_engine->StopState.store(stopState);
        m_decided = true;
    }
    m_wake.notify_all();
    return true;
}

void TFillThread::RefillAfterwards(bool noFit)
{
    m_refill = noFit ? 1 : 0;
}

void TFillThread::SetPriority(int position)
{
    position = std::clamp(position, 0, 4);
    m_priority.store(position, std::memory_order_relaxed);
    // Linux lets no thread leave the idle scheduling class again, so idle
    // asks for the lowest priority and gets its slowness from the sleeps.
    static const QThread::Priority priorities[]
        = { QThread::LowestPriority, QThread::LowestPriority, QThread::LowPriority,
            QThread::NormalPriority, QThread::HighPriority };
    if (isRunning())
        setPriority(priorities[position]);
}

bool TFillThread::handOver(std::function<void()> f)
{
    std::unique_lock lock(m_mutex);
    if (m_abandoned)
        return false;
    m_request = std::move(f);
    m_served = false;
    const quint64 one = 1;
    if (::write(m_eventFd, &one, sizeof one) != sizeof one)
        return false;
    m_wake.wait(lock, [this] { return m_served || m_abandoned; });
    return !m_abandoned;
}

void TFillThread::serveHandOver()
{
    quint64 count;
    if (::read(m_eventFd, &count, sizeof count) != sizeof count)
        return;
    std::function<void()> f;
    {
        std::lock_guard lock(m_mutex);
        f.swap(m_request);
    }
    if (!f)
        return;
    QString failure;
    try {
        f();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    if (!failure.isEmpty())
        handOverFailed(failure);
    {
        std::lock_guard lock(m_mutex);
        m_served = true;
    }
    m_wake.notify_all();
}

void TFillThread::handOverFailed(const QString &text)
{
    {
        // Cancelled and decided: the fill ends without waiting for the user
        // and without committing what it had.
        std::lock_guard lock(m_mutex);
        m_engine->StopState.store(FillCmdCancel);
        m_decided = true;
    }
    // Shown once the fill thread has been released, not inside its wait.
    QMetaObject::invokeMethod(
        this, [this, text] { Window->showFillError(text, QStringLiteral("Fill Error")); },
        Qt::QueuedConnection);
}

void TFillThread::errorMessage(const QString &text, const QString &caption)
{
    handOver([this, text, caption] { Window->showFillError(text, caption); });
}

void TFillThread::throttle()
{
    if (++m_placements % 256 != 0)
        return;
    const int share = fillSleepPercent(m_priority.load(std::memory_order_relaxed));
    if (share == 0 || !m_workClock.isValid()) {
        m_workClock.start();
        return;
    }
    const qint64 worked = m_workClock.elapsed();
    if (worked < 20)
        return;
    QThread::msleep(std::min<qint64>(worked * share / (100 - share), 500));
    m_workClock.start();
}

void TFillThread::moveCursor(int col, int row)
{
    handOver([this, col, row] { Grid->MoveCursor(QPoint(col, row)); });
}

void TFillThread::selectSquare(int col, int row)
{
    handOver([this, col, row] { RepaintCell(col, row); });
}

void TFillThread::drawTryWord(int col, int row, bool across, const std::string &letters)
{
    handOver([this, col, row, across, letters] { DrawTryWord(col, row, across, letters); });
}

void TFillThread::RepaintCell(int col, int row)
{
    TSquare *square = Grid->CheckedSquareAt(col, row);
    if (!square)
        return;
    m_region.emplace_back(col, row);
    Grid->Selecting = true;
    square->PreviewLetter = EmptyLetter;
    square->SetSelected(true);
}

void TFillThread::DrawTryWord(int col, int row, bool across, const std::string &letters)
{
    QPoint p(col, row);
    const QPoint step = across ? QPoint(1, 0) : QPoint(0, 1);
    for (char letter : letters) {
        TSquare *square = Grid->CheckedSquareAt(p);
        if (!square)
            break;
        // Only squares of the fill region show tentative letters.
        if (square->PreviewLetter != 0 && square->PreviewLetter != letter) {
            square->PreviewLetter = letter;
            Grid->notifySquareChanged(*square);
        }
        p += step;
    }
}

void TFillThread::showStatus()
{
    Window->showFillStatus(StatusText);
}

void TFillThread::ShowFillResult()
{
    if (StopState().load() == FillCmdCancel) {
        // Cancelled while the search was ending: that is the decision.
        std::lock_guard lock(m_mutex);
        m_decided = true;
        return;
    }
    int themes = 0, words = 0;
    const int sum = m_engine->SumScores(themes, words);
    ThemeWordCount = themes;
    const TFillResultTexts texts
        = fillResultTexts(Optimisation, Pangram, sum, words, themes, SlotCount);
    StatusText = texts.Status;
    Window->showFillFinished(texts.Caption);
    showStatus();
}

void TFillThread::CommitFill()
{
    // A Cancel that came after the search had ended, while this waited for
    // its turn, still leaves the grid as it was.
    if (StopState().load() == FillCmdCancel)
        return;
    const FillGrid &letters = m_engine->Grid();
    std::vector<TSquare *> squares;
    TSquare *cursorSquare = nullptr;
    for (const QPoint &p : m_region) {
        TSquare *square = Grid->CheckedSquareAt(p);
        const char letter = letters.letter(p.x(), p.y());
        if (!square || square->SquareType != sqLetter || square->Letter != EmptyLetter
            || letter == EmptyLetter)
            continue;
        if (p == Grid->CursorPos)
            cursorSquare = square;
        else
            squares.push_back(square);
    }
    // Undo reverts an operation at once only when its last square is the
    // cursor square: that square goes last, and the cursor goes to the last
    // square when it stood outside the fill, so that one Undo empties it.
    if (cursorSquare)
        squares.push_back(cursorSquare);
    // A fill that placed nothing leaves no operation to undo.
    if (squares.empty())
        return;
    Grid->History->SetEndOp(true);
    for (TSquare *square : squares) {
        Grid->RecordEmptyState(*square);
        square->Letter = letters.letter(square->Col, square->Row);
        // The square shows its own letter from now on. Clearing the
        // selection would do this too, but a copy or export made while the
        // fill waited has cleared it already, and then nothing would.
        square->PreviewLetter = 0;
        Grid->notifySquareChanged(*square);
    }
    Grid->History->SetEndOp(true);
    if (!cursorSquare)
        Grid->MoveCursor(QPoint(squares.back()->Col, squares.back()->Row));
}

void TFillThread::endOfFill()
{
    // A Cancel given while the fill ran stands, however late it came: the
    // no-fit dialog stays away. Refill, a cancel of its own, still brings it.
    if (m_refill == 1 && StopState().load() == FillCmdCancel)
        m_refill = -1;
    Window->endFill(m_refill >= 0, m_refill == 1);
}

void TFillThread::run()
{
    Execute();
}

void TFillThread::Execute()
{
    TAutoFill &fill = *m_engine;
    fill.Optimisation = Optimisation;
    fill.WeakThemeOnly = WeakThemeOnly;
    fill.Pangram = Pangram;
    m_workClock.start();
    try {
        fill.SetupSlots();
        const int count = fill.SlotCount();
        handOver([this, count] {
            SlotCount = count;
            StatusText = QStringLiteral("Filling %1 word slots...").arg(count);
            showStatus();
        });
        const TFillResult result = fill.ResultCode;
        handOver([this, result] { ResultCode = result; });
        switch (result) {
        case frTooLong:
            errorMessage(QStringLiteral("Grid contains words that are too long to fill"),
                         QStringLiteral("AutoFill"));
            break;
        case frNoFit:
            handOver([this] { RefillAfterwards(true); });
            break;
        case frNoPangram:
            errorMessage(QStringLiteral("Word list doesn't contain all the necessary\r\n"
                                        "letters for a pangrammatic fill"),
                         QStringLiteral("Fill Grid"));
            break;
        default:
            break;
        }
        if (result == frOK) {
            const bool filled = fill.Search(0);
            fill.PlaceWord("", 0, 0, 0, true, 65535); // shows the last placement
            const int stop = fill.StopState.load();
            if (!Interactive && stop != FillCmdCancel)
                handOver([this] { CommitFill(); });
            if (Interactive || stop == 0)
                handOver([this] { Window->fillBeep(); });
            if (!filled && stop == 0 && Interactive) {
                handOver([this] { RefillAfterwards(true); });
            } else if (Interactive && stop != FillCmdCancel) {
                handOver([this] { ShowFillResult(); });
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_decided || m_abandoned; });
                lock.unlock();
                if (fill.StopState.load() == 0)
                    handOver([this] { CommitFill(); });
            }
        }
    } catch (const std::exception &e) {
        // The end-of-fill steps still run after the message.
        errorMessage(QString::fromUtf8(e.what()), QStringLiteral("Fill Error"));
    } catch (...) {
        errorMessage(QStringLiteral("Unknown error"), QStringLiteral("Fill Error"));
    }
    handOver([this] { endOfFill(); });
    std::lock_guard lock(m_mutex); // see the destructor
}
