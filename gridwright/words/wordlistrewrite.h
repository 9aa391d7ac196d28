#pragma once

// Changes to the words of a list file. A rewrite writes a new file beside the
// list, one length block after another (copying unchanged blocks as bytes,
// merging and encoding changed ones), and puts it in the list's place only
// when it is complete; score-only changes rewrite the file the same way with
// the same blocks. The operations run without widgets: a RewriteProgress
// shows them and asks for Cancel (TAddWaitDi in the program, nothing in tools).
//
// Every operation throws on failure (WordListError with the message for the
// user, platform::SilentAbort on Cancel) and then leaves the list's file as it
// was and the TWordList describing it.

#include "wordlist.h"

#include <QString>

#include <string>
#include <vector>

class TStrings;

// Lists with fewer words than this take the Word List Manager's edits without
// showing a progress window.
constexpr int QuietUpdateLimit = 25000;

struct RewriteCounts
{
    int AddedCount = 0; // words new to the list
    int DuplicateCount = 0; // incoming words the list already had
    int RemovedCount = 0;
    int SkippedCount = 0; // text lines that hold no word the list can store
    int ReadCount = 0; // words read from a text file, repeats included
    QString ReadAs; // the encoding a text file was read in, and why
};

// The counters an operation uses; the progress window greys the others.
enum RewriteCounter {
    AddedCounter = 1,
    DuplicateCounter = 2,
    RemovedCounter = 4,
    SkippedCounter = 8,
};

struct RewriteStart
{
    QString Caption; // what the source line is headed with
    QString Source; // the file, list or words the change comes from
    int Counters = 0;
    bool Quiet = false; // no window, only the busy cursor
    bool CloseWhenDone = false; // the window closes by itself at the end
    bool ClearCaptionWhenDone = false;
};

class RewriteProgress
{
public:
    virtual ~RewriteProgress() = default;
    virtual void Started(const RewriteStart &Start) { }
    virtual void LengthStarted(int L) { }
    virtual void CountsChanged(const RewriteCounts &Counts) { }
    // Lets pending events run; true once the user has asked to stop.
    virtual bool StopRequested() { return false; }
    virtual void Finished() { }
    // The rewrite failed or was cancelled: the window goes away.
    virtual void Failed() { }
};

// Adds the words of Lists, their scores changed by Delta (clamped to 0..100).
// A word the list has keeps its score with KeepScores, else takes the
// incoming one; of two lists holding a word the earlier one wins. With
// AdjustOnly no word is added.
RewriteCounts MergeLists(TWordList &List, const std::vector<TWordList *> &Lists, int Delta,
                         bool KeepScores, bool AdjustOnly, RewriteProgress *Progress = nullptr);

// Adds the words of a text file, one a line, with the score NewScore. A word
// the list has gets EqualTo with SetEqual, else its score changes by ChangeBy.
RewriteCounts AddTextFile(TWordList &List, const QString &FileName, bool SetEqual, int NewScore,
                          int EqualTo, int ChangeBy, bool AdjustOnly,
                          RewriteProgress *Progress = nullptr);

// The Word List Manager's pending edits: scored words of any length, added
// words taking their scores. Quiet hides the window of a small list and
// closes it by itself otherwise.
RewriteCounts UpdateWords(TWordList &List, const TStrings &Added, const TStrings &Removed,
                          bool Quiet, RewriteProgress *Progress = nullptr);

// Removes every word that Other holds.
RewriteCounts RemoveListWords(TWordList &List, TWordList &Other,
                              RewriteProgress *Progress = nullptr);

// Fills the list from the old per-length files (OldFileName with the
// extensions .X2 to .X20), every word with the score Score. Refuses a file
// whose entries do not make words of its length.
RewriteCounts ConvertOld(TWordList &List, const QString &OldFileName, int Score,
                         RewriteProgress *Progress = nullptr);

// Changes the scores of those of Words that the list holds: to ToScore with
// SetTo, else by ByDelta. Adds nothing.
RewriteCounts ScorePuzzleWords(TWordList &List, const TStrings &Words, bool SetTo, int ToScore,
                               int ByDelta, RewriteProgress *Progress = nullptr);

// Writes every word, one a line in UTF-8, lengths ascending.
void ExportText(TWordList &List, const QString &FileName);

// With ByDelta every score changes by Value; otherwise every score (Key -1)
// or every score equal to Key becomes Value.
void ChangeScores(TWordList &List, bool ByDelta, int Value, int Key);

// The first-run spelling choice: lifts the words of the chosen spelling
// (stored at 2 and 3 for American, 19 and 49 for British) and lowers the
// others. With ClassesFile, the list as it was built, each word's spelling
// class is read from there and its score set for the choice, so the choice
// can be made again (or changed) without moving any word twice; without it,
// or when it is the list itself, the list's own scores tell the classes.
void SetSpellingScores(TWordList &List, bool American, const QString &ClassesFile = {});
