/*
 * Backs the Word List Manager: it checks list names and turns them into .LST paths, creates and
 * renames list files, reads a word the user types, collects single-word edits and replays them
 * onto a display bucket, extracts clue-database head words and removes old per-length files.
 * Failures are reported by throwing WordListError through fail, not by return values.
 * WordListEdits keeps its two pending lists disjoint: adding a word takes it out of
 * PendingRemoved, removing takes it out of PendingAdded, and ApplyToBucket applies removals before
 * additions.
 */
#include "listmanager.h"

#include "textwordfile.h"
#include "wordlist.h"

#include "gridwright/core/textutils.h"

#include "platform/codepage.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw WordListError(message);
}

bool isControl(QChar ch)
{
    // C0 controls below 0x20, and DEL together with the C1 range 0x80-0x9F.
    return ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F);
}

std::string_view wordOf(std::string_view line)
{
    // Display lines are word, tab, score; a line without a tab is all word.
    const auto tab = line.find('\t');
    return tab == std::string_view::npos ? line : line.substr(0, tab);
}

} // namespace

ListNameProblem CheckListName(const QString &Name, const QStringList &Existing)
{
    // The checks run in order: "." fails the length check, and ".." passes it but fails the
    // leading-dot check.
    if (Name.size() < 2)
        return ListNameProblem::TooShort;
    if (Name.startsWith(QLatin1Char('.')) || Name.contains(QLatin1Char('/'))
        || Name.contains(QLatin1Char('\\')) || std::any_of(Name.begin(), Name.end(), isControl))
        return ListNameProblem::NotAFileName;
    // Case is ignored, so "Nouns" is Taken when "NOUNS" exists.
    if (Existing.contains(Name, Qt::CaseInsensitive))
        return ListNameProblem::Taken;
    return ListNameProblem::None;
}

QString ListNameMessage(ListNameProblem Problem, const QString &Name)
{
    switch (Problem) {
    case ListNameProblem::None:
        break;
    case ListNameProblem::TooShort:
        return QStringLiteral("A word list name needs at least 2 characters");
    case ListNameProblem::Taken:
        return QStringLiteral("There is already a word list called \"%1\"").arg(Name);
    case ListNameProblem::NotAFileName:
        return QStringLiteral("\"%1\" cannot be a word list name: it may not start with a dot "
                              "or hold a slash, a backslash or a control character")
            .arg(Name);
    }
    return {};
}

QString ListFilePath(const QString &Dir, const QString &Name)
{
    // Example: Dir "/lists" and Name "Nouns" give "/lists/Nouns.LST".
    return QDir(Dir).filePath(Name + QStringLiteral(".LST"));
}

namespace {

void checkName(const QString &name, const QStringList &existing, const QString &path)
{
    const ListNameProblem problem = CheckListName(name, existing);
    if (problem != ListNameProblem::None)
        fail(ListNameMessage(problem, name));
    // The file check also catches a file that no entry of Existing names.
    if (QFileInfo::exists(path))
        fail(QStringLiteral("The file \"%1\" exists already").arg(path));
}

} // namespace

std::unique_ptr<TWordList> CreateNewList(const QString &Dir, const QString &Name,
                                         const QStringList &Existing, std::string_view Description,
                                         qint32 CharSet)
{
    const QString path = ListFilePath(Dir, Name);
    checkName(Name, Existing, path);
    TWordList::CreateEmptyList(path, Description, CharSet);
    return std::make_unique<TWordList>(path);
}

std::unique_ptr<TWordList> RenameList(const TWordList &List, const QString &NewName,
                                      const QStringList &Existing)
{
    QStringList others = Existing;
    // The list's own name is removed, so renaming it to itself in another letter case is not
    // Taken.
    others.removeAll(List.GetName());
    const QString path = ListFilePath(QFileInfo(List.FileName).path(), NewName);
    // Only the letter case changes: the file system may see one file.
    const bool caseOnly = NewName.compare(List.GetName(), Qt::CaseInsensitive) == 0;
    // The file-exists check is skipped here because the new path may resolve to the list's own
    // file.
    if (caseOnly) {
        const ListNameProblem problem = CheckListName(NewName, others);
        if (problem != ListNameProblem::None)
            fail(ListNameMessage(problem, NewName));
    } else {
        checkName(NewName, others, path);
    }
    QFile file(List.FileName);
    // On failure the list keeps its old file and no list is opened.
    if (!file.rename(path))
        fail(QStringLiteral("Cannot rename \"%1\" to \"%2\": %3")
                 .arg(List.FileName, path, file.errorString()));
    return std::make_unique<TWordList>(path);
}

TypedWord ReadTypedWord(const QString &Text, const platform::CodePage &CodePage)
{
    // Runs the list-file reader's word rules on the typed text with no file name, so a typed word
    // is stored just as one read from a list file.
    const TextWordFile reader(QString(), CodePage);
    TextWordFile::Counts counts;
    const QByteArray utf8 = Text.toUtf8();
    TypedWord typed;
    typed.Word = reader.StoredWord(std::string_view(utf8.constData(), size_t(utf8.size())), counts);
    if (!typed.Word.empty())
        return typed;
    // Refused follows whether the reader skipped anything, as opposed to finding nothing; the
    // reason prefers too long, then unstorable letters, then the plain message.
    typed.Refused = counts.Skipped() > 0;
    if (counts.TooLong)
        typed.Why = QStringLiteral("A word can have at most %1 letters").arg(MaxWordLength);
    else if (counts.Unstorable)
        typed.Why = QStringLiteral("\"%1\" has letters the word list's character set cannot hold")
                        .arg(Text);
    else
        typed.Why = QStringLiteral("\"%1\" holds no word").arg(Text);
    return typed;
}

WordListEdits::WordListEdits()
{
    PendingAdded.Sorted = true;
    PendingRemoved.Sorted = true;
}

void WordListEdits::Clear()
{
    PendingAdded.Clear();
    PendingRemoved.Clear();
}

void WordListEdits::AddWord(std::string_view ScoredWord)
{
    // Any earlier entry for the word is removed first, so a re-score leaves one entry, and the
    // word also leaves PendingRemoved.
    PendingAdded.Delete(PendingAdded.IndexOf(ScoredWord));
    PendingAdded.Add(ScoredWord);
    PendingRemoved.Delete(PendingRemoved.IndexOf(ScoredWord));
}

void WordListEdits::RemoveWord(std::string_view Word)
{
    std::string scored(Word);
    // The scored form ends in a score byte; 1 fills it so the word can be looked up in and stored
    // in the scored lists.
    scored += char(1);
    PendingAdded.Delete(PendingAdded.IndexOf(scored));
    PendingRemoved.Add(scored);
}

std::string WordListEdits::ChangeWord(std::string_view OldLine, std::string_view Word, int Score)
{
    // The old word goes first, so changing only the score removes and re-adds the same word, which
    // ends up in PendingAdded alone.
    if (!OldLine.empty() && !wordOf(OldLine).empty())
        RemoveWord(wordOf(OldLine));
    // An empty Word only removes; the returned line holds no word, just the tab and the score.
    if (Word.empty())
        return "\t" + std::to_string(Score);
    std::string scored(Word);
    // The score is one byte after the word: "CAT" with Score 50 becomes "CAT" followed by byte 50.
    scored += char(Score);
    AddWord(scored);
    return ScoredWordToTabbed(scored);
}

bool InLetterBucket(unsigned char First, unsigned char Letter)
{
    // Example: '3' (0x33) is below 'A' and falls in bucket 1; 'a' (0x61) is above 'Z' and falls in
    // bucket 254.
    if (Letter == 1)
        return First < 'A';
    if (Letter == 254)
        return First > 'Z';
    return First == Letter;
}

void WordListEdits::ApplyToBucket(TStrings &Lines, unsigned char Letter) const
{
    for (int i = 0; i < PendingRemoved.Count(); ++i) {
        const std::string &removed = PendingRemoved.Get(i);
        // Drops the trailing score byte so the word compares with a display word.
        const std::string_view word(removed.data(), removed.size() - 1);
        if (word.empty() || !InLetterBucket(static_cast<unsigned char>(word[0]), Letter))
            continue;
        // Scanning from the end keeps the indexes of lines not yet visited valid after Delete.
        for (int j = Lines.Count() - 1; j >= 0; --j) {
            if (wordOf(Lines.Get(j)) == word)
                Lines.Delete(j);
        }
    }
    for (int i = 0; i < PendingAdded.Count(); ++i) {
        const std::string &added = PendingAdded.Get(i);
        // Fewer than 2 bytes is a score byte with no word.
        if (added.size() < 2 || !InLetterBucket(static_cast<unsigned char>(added[0]), Letter))
            continue;
        const std::string_view word(added.data(), added.size() - 1);
        // A re-scored word shows once, with its new score.
        for (int j = Lines.Count() - 1; j >= 0; --j) {
            if (wordOf(Lines.Get(j)) == word)
                Lines.Delete(j);
        }
        Lines.Add(ScoredWordToTabbed(added));
    }
}

void WriteClueHeadWords(const QString &DatabaseFile, QFileDevice &Out)
{
    platform::RegularFile in(DatabaseFile, platform::MaxOffsetFileBytes);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file \"%1\": %2").arg(DatabaseFile, in.errorString()));
    auto writeFailed = [&] {
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(Out.fileName(), Out.errorString()));
    };
    QByteArray previous;
    bool first = true;
    QByteArray buffer;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        // A read error stops the loop; the check after it throws before the rest of the buffer is
        // written.
        if (in.readFailed())
            break;
        // Strips LF and CR, so files with either line end give the same head words.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const qsizetype blank = line.indexOf(' ');
        const QByteArray head = blank < 0 ? line : line.left(blank);
        // Only adjacent repeats are dropped; first makes the opening line count even when its head
        // word is empty and so equals the initial previous.
        if (!first && head == previous)
            continue;
        first = false;
        previous = head;
        buffer += head;
        buffer += '\n';
        // Writes in chunks of about 4000 bytes rather than once per line.
        if (buffer.size() >= 4000) {
            if (!WriteAll(Out, std::string_view(buffer.constData(), size_t(buffer.size()))))
                writeFailed();
            buffer.clear();
        }
    }
    if (in.readFailed())
        fail(QStringLiteral("Cannot read file \"%1\": %2").arg(DatabaseFile, in.errorString()));
    // The last partial chunk is written and then flushed; either failure throws.
    if (!WriteAll(Out, std::string_view(buffer.constData(), size_t(buffer.size())))
        || !FlushAll(Out))
        writeFailed();
}

void DeleteOldListFiles(const QString &OldFileName)
{
    const QFileInfo old(OldFileName);
    // completeBaseName keeps all but the last suffix: "/lists/Nouns.LST" gives the base
    // "/lists/Nouns".
    const QString base = old.path() + QLatin1Char('/') + old.completeBaseName();
    for (int L = 2; L <= 20; ++L) {
        // Both letter cases of the extension are tried, because a file system may tell them apart.
        for (const QString &ext : { QStringLiteral(".X%1"), QStringLiteral(".x%1") }) {
            const QString path = base + ext.arg(L);
            if (QFileInfo::exists(path))
                QFile::remove(path);
        }
    }
}
