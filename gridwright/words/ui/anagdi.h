#pragma once

#include "gridwright/words/anagfinder.h"

#include <QDialog>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace Ui {
class TAnagDi;
}

class AnagramResultModel;
class QThread;
class TWordList;
class TWordListRegistry;
struct TMainSettings;

// "Find Anagrams": single-word, partial-word and multi-word anagrams of a
// typed text from the anagram list. The search runs on a worker thread
// with a progress bar and Cancel, and its results are listed as it finds
// them; a new search, a tab change or closing the window stops the running
// one first. Lives for the whole run, created at start-up after the main
// window.
class TAnagDi : public QDialog
{
    Q_OBJECT

public:
    // The searches read the anagram list and the limits of the settings
    // when they start; the lists and the settings outlive the window.
    TAnagDi(const TWordListRegistry &lists, const TMainSettings &settings,
            QWidget *parent = nullptr);
    ~TAnagDi() override;

    // Shows the window with the focus on the word box.
    void showForWord();
    // Starts a search for the text of the word box.
    void FindAnags();
    // Puts text into the word box and searches it (the clue editor's
    // anagram command).
    void findAnagramsOf(const QString &text);
    bool searching() const { return m_thread != nullptr; }
    // Asks the running search to stop and waits for it; what it found so
    // far stays listed, and nothing more is added.
    void stopSearch();
    // Waits for the running search to end by itself and lists its results.
    void waitForSearch();
    // "&Save to file...": the listed results to a text file.
    void SaveWordMenClick();

    // The Save dialog: the chosen file, empty when cancelled.
    std::function<QString(QWidget *)> askSaveFileName;
    // Puts text in place of the selection of the open clue editor; false
    // when no clue editor is open, and the result goes to the clipboard.
    std::function<bool(const QString &)> insertIntoClue;
    // The most anagrams a search lists.
    int maxResults = MaxAnagramResults;

signals:
    // A search ended, finished or stopped, and its results are listed.
    void searchEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ChangeEdit();
    void TabChanged(int tab);
    void InsertWord();
    void DoChangeSel();
    void POpupSavePopup(const QPoint &pos);
    void DoHide();
    void startSearch(const TWordList &list, const QString &word);
    void finishSearch();
    void handOver(AnagramLines found);
    void listHandedOver();
    void showProgress();
    void listPartialWords();

    std::unique_ptr<Ui::TAnagDi> ui;
    AnagramResultModel *m_results;
    const TWordListRegistry &m_lists;
    const TMainSettings &m_settings;
    std::unique_ptr<TAnagFinder> m_finder;
    std::unique_ptr<QThread> m_thread;
    // Counts the searches, so that the end of a stopped one is not taken
    // for the end of the one that followed it.
    int m_search = 0;
    QString LastWord;
    // Written by the worker before it ends, read once it has.
    TAnagFinder::Outcome m_outcome = TAnagFinder::Outcome::Complete;
    QString m_error;
    // The latest progress and the anagrams found since the window last
    // listed some, handed from the worker; one update at a time is queued
    // to the window.
    std::atomic<int> m_combined { 0 };
    std::atomic<int> m_toCombine { 0 };
    std::atomic<int> m_found { 0 };
    std::atomic<bool> m_updateQueued { false };
    QMutex m_handOverLock;
    AnagramLines m_handedOver;
};
