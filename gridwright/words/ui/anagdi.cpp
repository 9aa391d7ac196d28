/*
 * The anagram window searches on a worker thread. FindAnags stops any running search, resets the
 * result model to the anagram list's code page, builds a TAnagFinder with the current limits and
 * starts the thread. While the search runs, the finder's progress callback stores counts in
 * atomics, moves found lines into a mutex-guarded buffer and queues one update at a time to the
 * window thread, which lists them. finishSearch is reached either from the worker's queued end
 * message or from stopSearch; it joins the thread, lists the last lines and reports the outcome.
 * The finder is kept until the window hides, so the Partial Words tab can list its partial words.
 */
#include "anagdi.h"

#include "anagramresults.h"
#include "ui_anagdi.h"

#include "gridwright/core/mainsettings.h"
#include "gridwright/core/textutils.h"
#include "gridwright/words/findwords.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistregistry.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QThread>

namespace {

// Tab indexes follow the order of the two addTab calls in the constructor.
enum AnagTab { AnagramsTab = 0, PartialWordsTab = 1 };

// How often the search shows its progress and hands what it found to the
// window: often enough to look live, seldom enough that the window has time
// for the user.
constexpr qint64 UpdateMs = 50;

// value(0) gives an empty string when nothing was chosen, so a cancelled dialog and an empty
// selection both mean "don't save".
QString askSaveResults(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Save to text file"), QString(),
                       QStringLiteral("Text file (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

// Until the owner replaces insertIntoClue, it returns false, so Insert always copies the result to
// the clipboard.
TAnagDi::TAnagDi(const TWordListRegistry &lists, const TMainSettings &settings, QWidget *parent)
    : QDialog(parent), askSaveFileName(&askSaveResults),
      insertIntoClue([](const QString &) { return false; }), ui(std::make_unique<Ui::TAnagDi>()),
      m_results(new AnagramResultModel(this)), m_lists(lists), m_settings(settings)
{
    ui->setupUi(this);
    ui->AnagTabs->addTab(QStringLiteral("Anagrams"));
    ui->AnagTabs->addTab(QStringLiteral("Partial Words"));
    ui->AnagTabs->setExpanding(false);
    ui->Progress->hide();

    // A table of one column rather than a list view: a list view lays out
    // every row again whenever rows are added, which takes most of a second
    // once millions are listed, while rows of one fixed height cost a table
    // little more than a count.
    ui->TheFinds->setModel(m_results);
    QHeaderView *rows = ui->TheFinds->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 keeps the style's minimum from raising the default height set on the next
    // line.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(ui->TheFinds->fontMetrics().height() + 4);
    // The filter turns plain Home and End into row moves; see eventFilter.
    ui->TheFinds->installEventFilter(this);

    connect(ui->AnagWord, &QComboBox::editTextChanged, this, [this] { ChangeEdit(); });
    connect(ui->FindBut, &QPushButton::clicked, this, [this] { FindAnags(); });
    connect(ui->CancelBut, &QPushButton::clicked, this, [this] { stopSearch(); });
    connect(ui->Button1, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->InsertButton, &QPushButton::clicked, this, [this] { InsertWord(); });
    connect(ui->TheFinds, &QAbstractItemView::doubleClicked, this, [this] { InsertWord(); });
    connect(ui->TheFinds->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DoChangeSel(); });
    connect(ui->AnagTabs, &QTabBar::currentChanged, this, [this](int tab) { TabChanged(tab); });
    connect(ui->TheFinds, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { POpupSavePopup(pos); });
}

TAnagDi::~TAnagDi()
{
    // The finder must outlive the thread that searches with it.
    if (m_thread) {
        m_finder->AbortSearch();
        m_thread->wait();
    }
}

// Find stays disabled when nothing is left after punctuation is stripped, so a text of only
// hyphens or spaces can't start a search. finishSearch calls this too, to re-enable Find after a
// search.
void TAnagDi::ChangeEdit()
{
    std::string text = ui->AnagWord->currentText().toStdString();
    ui->FindBut->setEnabled(!StripWordPunctuation(text).empty());
}

void TAnagDi::showForWord()
{
    show();
    raise();
    activateWindow();
    ui->AnagWord->setFocus();
}

void TAnagDi::findAnagramsOf(const QString &text)
{
    ui->AnagWord->setEditText(text);
    showForWord();
    FindAnags();
}

void TAnagDi::FindAnags()
{
    // One search at a time: the running one stops before anything else.
    stopSearch();
    TWordList *list = m_lists.find(m_settings.AnagramList);
    if (!list) {
        platform::messageBox(this,
                             QStringLiteral("Anagram word list doesn't exist\nSet the anagram list "
                                            "using Change List Usage... option on the Words menu"),
                             QStringLiteral("Anagram"), QMessageBox::Critical);
        return;
    }
    {
        // Without the blocker, the tab change would call TabChanged, and TabChanged calls
        // FindAnags again.
        const QSignalBlocker block(ui->AnagTabs);
        ui->AnagTabs->setCurrentIndex(AnagramsTab);
    }
    m_results->reset(list->codePage());
    ui->InsertButton->setEnabled(false);
    ui->StatusText->clear();

    const QString word = ui->AnagWord->currentText();
    // An empty word box only clears the list; no finder is built and no search starts.
    if (!word.isEmpty()) {
        // The limits are read here, so a change to the settings applies only from the next search.
        m_finder = std::make_unique<TAnagFinder>(*list, m_settings.ListUsage.MaxAnags,
                                                 m_settings.ListUsage.MinAnagScore, maxResults);
        ui->FindBut->setEnabled(false);
        LastWord = word;
        ui->AnagTabs->setEnabled(true);
        startSearch(*list, word);
    }
    // MatchFixedString compares without case, so "Stone" is not added again after "stone".
    if (!LastWord.isEmpty() && ui->AnagWord->findText(LastWord, Qt::MatchFixedString) < 0)
        ui->AnagWord->addItem(LastWord);
}

void TAnagDi::startSearch(const TWordList &list, const QString &word)
{
    // The outcome, error and counts are reset before the thread starts, so nothing from the
    // previous search is read as this one's.
    m_outcome = TAnagFinder::Outcome::Complete;
    m_error.clear();
    m_combined = 0;
    m_toCombine = 0;
    m_found = 0;
    // A range of 0 to 0 shows a busy bar until the first progress report gives a total.
    ui->Progress->setRange(0, 0);
    ui->Progress->show();
    ui->CancelBut->setEnabled(true);

    TAnagFinder *finder = m_finder.get();
    QElapsedTimer clock;
    clock.start();
    // On the searching thread.
    finder->OnProgress
        = [this, finder, clock, updateAt = qint64(0)](const AnagramProgress &p) mutable {
              m_combined = p.Combined;
              m_toCombine = p.ToCombine;
              m_found = p.Found;
              if (clock.elapsed() < updateAt)
                  return;
              updateAt = clock.elapsed() + UpdateMs;
              AnagramLines found = finder->takeFullOutputBlocks();
              // The lines from takeOutput are handed over only when takeFullOutputBlocks yields
              // none.
              handOver(found.empty() ? finder->takeOutput() : std::move(found));
              // exchange keeps at most one update queued. The queued update clears the flag before
              // it lists, so lines handed over while it lists queue another update.
              if (!m_updateQueued.exchange(true)) {
                  QMetaObject::invokeMethod(
                      this,
                      [this] {
                          m_updateQueued = false;
                          listHandedOver();
                          showProgress();
                      },
                      Qt::QueuedConnection);
              }
          };
    // Letters the list's character set lacks become characters no word
    // holds, so they find nothing.
    const std::string text = list.codePage().fromQString(word);
    // The search number is captured by value, so the end message can tell which search it belongs
    // to.
    const int search = ++m_search;
    m_thread.reset(QThread::create([this, finder, text, search] {
        try {
            // The worker writes m_outcome and m_error. The window reads them only after
            // finishSearch has joined the thread.
            m_outcome = finder->FindAnagrams(text);
        } catch (const platform::Error &e) {
            m_error = e.message();
        } catch (const std::bad_alloc &) {
            // Out of memory ends the search with what it found.
            m_outcome = TAnagFinder::Outcome::Aborted;
        }
        // Not the thread's own finished signal: queued, it can arrive after
        // the window has stopped this search and started the next.
        QMetaObject::invokeMethod(
            this,
            [this, search] {
                if (search == m_search)
                    finishSearch();
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
}

// Called on the worker while the search runs, and on the window thread after the join in
// finishSearch; the lock covers both.
void TAnagDi::handOver(AnagramLines found)
{
    const QMutexLocker lock(&m_handOverLock);
    m_handedOver.append(std::move(found));
}

void TAnagDi::listHandedOver()
{
    AnagramLines found;
    {
        const QMutexLocker lock(&m_handOverLock);
        // Only the swap happens under the lock. The slower append to the model happens after the
        // lock is released, so the worker waits on it as little as possible.
        std::swap(found, m_handedOver);
    }
    m_results->append(std::move(found));
}

void TAnagDi::showProgress()
{
    // An update queued before the search ended still lists its lines, but it leaves the bar and
    // text that finishSearch set.
    if (!m_thread)
        return;
    const int total = m_toCombine;
    // The bar switches from busy to a value once a total is known; for example, 40 combined of 200
    // shows one fifth.
    if (total > 0) {
        ui->Progress->setRange(0, total);
        ui->Progress->setValue(m_combined);
    }
    ui->StatusText->setText(QStringLiteral("Searching: %1 found").arg(m_found.load()));
}

void TAnagDi::stopSearch()
{
    if (!m_thread)
        return;
    // The finder is asked to stop, then finishSearch waits for the thread. The worker's later end
    // message finds m_thread null, or a newer search number, and does nothing.
    m_finder->AbortSearch();
    finishSearch();
}

void TAnagDi::waitForSearch()
{
    // Unlike stopSearch, this doesn't abort; it blocks until the search ends on its own.
    finishSearch();
}

void TAnagDi::finishSearch()
{
    // Runs once per search: from the thread's end, or at once when the
    // window stops the search and waits for it.
    if (!m_thread)
        return;
    // The join must come before the outcome, the error and the finder's last output are read.
    m_thread->wait();
    m_thread.reset();
    // What the search found after it last handed some over; nothing is
    // listed after this.
    handOver(m_finder->takeOutput());
    listHandedOver();
    ui->Progress->hide();
    ui->CancelBut->setEnabled(false);
    // Re-enables Find, which FindAnags disabled.
    ChangeEdit();
    // An error takes precedence over every outcome message.
    if (!m_error.isEmpty()) {
        ui->StatusText->clear();
        platform::errorMessage(this, m_error);
    } else if (m_outcome == TAnagFinder::Outcome::TooManyPartialWords) {
        ui->StatusText->setText(
            QStringLiteral("The letters make more than %1 partial words: the results are partial, "
                           "and no anagram of several words was looked for.")
                .arg(MaxPartialWords));
    } else if (m_outcome == TAnagFinder::Outcome::TooManyAnagrams) {
        ui->StatusText->setText(
            QStringLiteral("The list stops at %1 results; the letters make more. Fewer words "
                           "in an anagram or a higher minimum word score narrow the search "
                           "(Change list usage... on the Words menu, Anagrams tab).")
                .arg(QLocale().toString(m_finder->MaxResults)));
    } else if (m_outcome == TAnagFinder::Outcome::Aborted) {
        ui->StatusText->setText(QStringLiteral("Search stopped: the results are partial."));
    } else {
        ui->StatusText->clear();
    }
    emit searchEnded();
}

// Replaces the listed results with the finder's partial words; clear keeps the code page of the
// search that built the finder.
void TAnagDi::listPartialWords()
{
    AnagramLines partial;
    for (const std::string &word : m_finder->Partial())
        partial.append(word);
    m_results->clear();
    m_results->append(std::move(partial));
    DoChangeSel();
}

void TAnagDi::TabChanged(int tab)
{
    // Any running search stops first. The Anagrams tab then searches LastWord again; the partial
    // tab needs a finder from an earlier search and otherwise leaves the list as it is.
    stopSearch();
    if (tab == AnagramsTab) {
        ui->AnagWord->setEditText(LastWord);
        FindAnags();
    } else if (m_finder) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        listPartialWords();
        QGuiApplication::restoreOverrideCursor();
    }
}

void TAnagDi::DoChangeSel()
{
    ui->InsertButton->setEnabled(ui->TheFinds->currentIndex().isValid());
}

void TAnagDi::InsertWord()
{
    const QModelIndex current = ui->TheFinds->currentIndex();
    if (!current.isValid())
        return;
    const QString text = current.data().toString();
    // The clue gets the lowercased text; the clipboard gets the text as listed.
    if (!insertIntoClue(QLocale().toLower(text)))
        QGuiApplication::clipboard()->setText(text);
}

void TAnagDi::POpupSavePopup(const QPoint &pos)
{
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("&Save to file..."));
    save->setObjectName(QStringLiteral("SaveWordMen"));
    // Save is disabled while the list is empty.
    save->setEnabled(m_results->rowCount() > 0);
    connect(save, &QAction::triggered, this, [this] { SaveWordMenClick(); });
    menu.exec(ui->TheFinds->viewport()->mapToGlobal(pos));
}

void TAnagDi::SaveWordMenClick()
{
    const QString fileName = askSaveFileName(this);
    if (fileName.isEmpty())
        return;
    // The lines are read by index through the lambda, together with the model's code page.
    const AnagramLines &lines = m_results->lines();
    platform::runCommand(
        this,
        [&] {
            saveWordsAsText(
                fileName, lines.size(), [&](std::size_t i) { return lines[i]; },
                m_results->codePage());
        },
        QStringLiteral("Save to text file"));
}

bool TAnagDi::eventFilter(QObject *watched, QEvent *event)
{
    // Home and End go to the first and last result, as in a list; a table
    // keeps them for the columns of the row and wants Ctrl with them.
    if (watched == ui->TheFinds && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End)
            && key->modifiers() == Qt::NoModifier) {
            // Sends the same key with Ctrl to the table, which moves to the first or last row;
            // returning true swallows the plain key.
            QKeyEvent rows(QEvent::KeyPress, key->key(), Qt::ControlModifier);
            QCoreApplication::sendEvent(ui->TheFinds, &rows);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAnagDi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->AnagWord->setFocus();
}

void TAnagDi::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    DoHide();
}

void TAnagDi::DoHide()
{
    // The search must stop before the finder is reset, since the worker thread uses the finder.
    stopSearch();
    m_results->clear();
    DoChangeSel();
    ui->AnagWord->setEditText(QString());
    m_finder.reset();
    // The tabs stay disabled until a search with a non-empty word enables them again.
    ui->AnagTabs->setEnabled(false);
    ui->StatusText->clear();
}
