// Opening, saving and templates, on hand-made puzzles and templates in a
// temporary home folder.

#include "tests/gridwright/core/gridfixture.h"
#include "tests/gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/app/puzzlefiles.h"
#include "gridwright/clues/lookups.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/template.h"
#include "gridwright/core/ui/newdialog.h"
#include "gridwright/core/ui/pastedi.h"
#include "gridwright/core/ui/templatedi.h"
#include "gridwright/output/pageheaders.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/findworddi1.h"

#include "platform/abort.h"
#include "platform/codepage.h"
#include "platform/controlchannel.h"
#include "platform/error.h"
#include "platform/notice.h"
#include "platform/settingsstore.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

using platform::ScopedMessageAnswers;
using platform::SettingsKey;

namespace {

// The one question a save asked: Yes or Cancel, Cancel the default.
void expectOneSaveQuestion(const ScopedMessageAnswers &answers, const QString &question)
{
    // The texts are checked with EXPECT so a wrong wording is still reported; the ASSERT on a
    // single request then guards the [0] indexing, and on failure it returns from this helper
    // only, not from the calling test.
    EXPECT_EQ(answers.texts(), QStringList { question });
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].caption, "Save");
    EXPECT_EQ(answers.requests()[0].buttons, QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(answers.requests()[0].defaultButton, QMessageBox::Cancel);
}

// Taken by value, so the caller's bytes stay as they are. Sorting turns any permutation into its
// ordered form: a code table "RQP" sorts to "PQR". It can then be compared with an alphabet that
// is already in order.
QByteArray sortedBytes(QByteArray bytes)
{
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

// A placeable metafile of size bytes, an even number: a comment record
// between the header and the end carries the bulk.
QByteArray largeMetafile(qint64 size)
{
    // The small metafile gives the header and the 6-byte end record; everything between them is
    // replaced by one comment record of the needed length.
    QByteArray small = placeableMetafileBytes();
    // The comment record takes up all the bytes the small file lacks. If small is 100 bytes and
    // size is 1000, comment is 900 bytes, or 450 words.
    const qint64 comment = size - small.size();
    // The header's file size and largest record, in 16-bit words.
    qToLittleEndian<std::uint32_t>(std::uint32_t(size - 22) / 2, small.data() + 22 + 6);
    // The file-size field above leaves out the first 22 bytes, hence size - 22. The comment record
    // is the largest one in the file, so its word count goes into the largest-record field.
    qToLittleEndian<std::uint32_t>(std::uint32_t(comment / 2), small.data() + 22 + 12);
    // The record starts with its own length in 16-bit words, followed by two 16-bit values. resize
    // then pads it with zeros up to the full comment length, so the word count is exact only when
    // size is even.
    QByteArray record = le32(comment / 2) + le16(0x0626) + le16(0x000F);
    record.resize(comment, '\0');
    // The small file's last 6 bytes stay at the end, and the new record goes just before them.
    // With small at 100 bytes and size at 1000, this gives 94 + 900 + 6 = 1000.
    return small.left(small.size() - 6) + record + small.right(6);
}

// Each test gets a fresh temporary home, its own settings and no main window. A test calls
// create() before it uses main, and may reset main and create it again to act as a new start of
// the program.
class PuzzleFilesTest : public ::testing::Test
{
protected:
    // Declared first because the members below are built from it, and members are initialised in
    // the order they are declared.
    TempHome home;
    // The folder current when the test began; TearDown restores it, so a test that changes the
    // current folder does not affect the next one.
    QString savedDir = QDir::currentPath();
    QString templates = home.file("templates");
    QString puzzles = home.file("puzzles");
    // Owned here so tests can destroy and rebuild the main window; TearDown destroys it before the
    // current folder is restored.
    std::unique_ptr<TMain> main;

    void SetUp() override
    {
        // Both folders must exist before writeTemplate or writePuzzleFile write into them.
        QDir().mkpath(templates);
        QDir().mkpath(puzzles);
        // Written before any TMain is built, so the constructor reads these values: the template
        // folder points at the temporary one, and "Default" is the default template's name, which
        // many tests write.
        SettingsKey settings(SettingsKeyPath);
        settings.writeInteger("Use Count", 1);
        settings.writeString("List Dir", home.file("lists"));
        settings.writeString("Settings File", home.file("SETTINGS.BIN"));
        settings.writeString("Template Dir", templates);
        settings.writeString("Def Template", "Default");
        settings.writeString("No Clue text", "No Clue");
    }

    void TearDown() override
    {
        // The main window and its puzzle windows go first; only then is the folder restored.
        main.reset();
        QDir::setCurrent(savedDir);
    }

    // The main window, shown, with no puzzle.
    TMain &create()
    {
        // Each call replaces any main window made before, so a test can call create() again after
        // a reset.
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        // Runs the start-up work, which reads CommandLine, so CommandLine must be set before this
        // call.
        main->WMAfterCreate();
        return *main;
    }

    // A template file: a 15 x 15 grid with a letter and a clue, or whatever
    // the caller makes of it.
    QString writeTemplate(const QString &name, int cols = 15, int rows = 15,
                          const std::function<void(TGrid &)> &edit = {})
    {
        // The letter 'T' at (1,1), its across clue and a letter size of 60 are the marks by which
        // tests tell whether a template's squares and settings were taken.
        TGrid grid(cols, rows, QString());
        grid.Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        grid.LetterSize = 60;
        grid.SquareAt(1, 1)->Letter = 'T';
        grid.SquareAt(1, 1)->AcrossClue = std::make_unique<TClue>();
        grid.SquareAt(1, 1)->AcrossClue->Text = "Template clue";
        // The caller's changes are made after the defaults, so it can override any of them.
        if (edit)
            edit(grid);
        // Templates are found by the .CTM extension in the template folder set in SetUp.
        const QString path = QDir(templates).filePath(name + ".CTM");
        // EXPECT rather than ASSERT, since an ASSERT cannot return from a function that returns a
        // value.
        EXPECT_TRUE(writeWholeFile(path, writePuzzle(grid)));
        return path;
    }

    QString writePuzzleFile(const QString &name, const std::function<void(TGrid &)> &edit = {})
    {
        // A 5 x 4 grid with 'P' at (2,3). Tests check that letter to know the file itself was
        // read, and the size to tell it apart from a 15 x 15 template.
        TGrid grid(5, 4, QString());
        grid.SquareAt(2, 3)->Letter = 'P';
        if (edit)
            edit(grid);
        // The name may carry a subfolder, such as "replaced/a.GW4"; that folder has to exist
        // already.
        const QString path = QDir(puzzles).filePath(name);
        EXPECT_TRUE(writeWholeFile(path, writePuzzle(grid)));
        return path;
    }

    // Returns the window OpenFile gives back, or nullptr; anything OpenFile throws reaches the
    // test.
    TCWWin *open(const QString &name)
    {
        TCWWin *window = nullptr;
        main->OpenFile(name, false, false, window);
        return window;
    }

    // Puzzles p2 and p3, whose first letters are '2' and '3', and a window
    // opened on a link while it led to p2, which then leads to p3.
    struct RelinkedWindow
    {
        QString p2;
        QString p3;
        QString link;
        TCWWin *window = nullptr;
    };
    // The window is opened while the link leads to p2, and the link is then turned to p3. The
    // window's name therefore resolves to a file other than the one it read.
    RelinkedWindow openThenRelink(const QString &linkName)
    {
        RelinkedWindow made;
        made.p2 = writePuzzleFile("p2.GW4", [](TGrid &g) { g.SquareAt(1, 1)->Letter = '2'; });
        made.p3 = writePuzzleFile("p3.GW4", [](TGrid &g) { g.SquareAt(1, 1)->Letter = '3'; });
        made.link = QDir(puzzles).filePath(linkName);
        // QFile::link makes a symbolic link here, so the link's target can be changed without
        // touching either puzzle.
        EXPECT_TRUE(QFile::link(made.p2, made.link));
        made.window = open(made.link);
        // QFile::link does not replace a link that exists, so the old one is removed first.
        EXPECT_TRUE(QFile::remove(made.link));
        EXPECT_TRUE(QFile::link(made.p3, made.link));
        return made;
    }

    // Closed windows go at the next turn of the event loop.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PuzzleFilesTest, ExtensionRules)
{
    writePuzzleFile("plain.GW4");
    writePuzzleFile("lower.gw4");
    writePuzzleFile("old.CwD");
    writePuzzleFile("saved.bak");
    writePuzzleFile("notes.txt");
    writePuzzleFile("dotted.");
    // Each file is written under exactly the name shown. A name given without an extension finds
    // the .GW4 file, the other known extensions open in any letter case, and the caption drops the
    // extension. A .txt file and a name ending in a bare dot are refused.
    const struct
    {
        const char *given;
        const char *opened; // file name of the opened puzzle, empty for none
        const char *caption;
        const char *message;
    } cases[] = {
        { "plain", "plain.GW4", "plain", "" },
        { "plain.GW4", "plain.GW4", "plain", "" },
        { "lower.gw4", "lower.gw4", "lower", "" },
        { "old.CwD", "old.CwD", "old", "" },
        { "saved.bak", "saved.bak", "saved", "" },
        { "notes.txt", "", "", "File not a crossword file" },
        { "dotted.", "", "", "File not a crossword file" },
    };
    // A single main window serves every case; the windows opened are closed and flushed one by
    // one.
    create();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        // A fresh capture for each case, so one case's boxes are not counted in the next.
        ScopedMessageAnswers answers;
        const QString given = QDir(puzzles).filePath(c.given);
        TCWWin *window = nullptr;
        bool aborted = false;
        // A refused file first shows its box and then ends the command with a SilentAbort, which
        // is caught here so the loop can go on.
        try {
            main->OpenFile(given, false, false, window);
        } catch (const platform::SilentAbort &) {
            aborted = true;
        }
        // An empty "opened" marks a case that must be refused.
        if (*c.opened) {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->Grid->FileName, QDir(puzzles).filePath(c.opened));
            EXPECT_EQ(window->windowTitle(), c.caption);
            EXPECT_EQ(window->Grid->SquareAt(2, 3)->Letter, 'P');
            EXPECT_TRUE(answers.texts().isEmpty());
            // Closing posts the window's deletion; flush() below carries it out before the next
            // case.
            window->subWindow()->close();
        } else {
            EXPECT_TRUE(aborted);
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(answers.texts(), QStringList { c.message });
            EXPECT_EQ(answers.requests().value(0).caption, "Open Error");
        }
        flush();
    }
    // Every window opened in the loop is gone once its deferred delete has run.
    EXPECT_TRUE(main->PuzzleWindows().isEmpty());
}

TEST_F(PuzzleFilesTest, FilesThatCannotBeReadLeaveNoWindow)
{
    const QByteArray valid = writePuzzle(TGrid(5, 4, QString()));
    // Two header bytes of a valid puzzle are changed; the case table expects the version message
    // from the result.
    QByteArray tooNew = valid;
    tooNew[4] = 5;
    tooNew[8] = 5;
    const struct
    {
        const char *label;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        { "wrong magic", "not a puzzle at all", "Not a valid Gridwright file" },
        { "version too high", tooNew, "File needs a higher version of Gridwright" },
        { "header only", valid.left(14), "File is corrupted" },
        { "body cut short", valid.left(valid.size() - 30), "File is corrupted" },
    };
    create();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The same path is written over in each case.
        const QString path = QDir(puzzles).filePath("bad.GW4");
        ASSERT_TRUE(writeWholeFile(path, c.bytes));
        ScopedMessageAnswers answers;
        // The reader shows its message and then aborts silently; no window may be left by any
        // case.
        EXPECT_THROW(open(path), platform::SilentAbort);
        EXPECT_EQ(answers.texts(), QStringList { c.message });
        flush();
        EXPECT_TRUE(main->PuzzleWindows().isEmpty());
    }
    // A file that is not there: the file system's error, nothing opened.
    ScopedMessageAnswers answers;
    // A missing file raises platform::Error, not a SilentAbort. The capture is in place so that a
    // box, if one came, would be recorded.
    EXPECT_THROW(open(QDir(puzzles).filePath("missing.GW4")), platform::Error);
    EXPECT_TRUE(main->PuzzleWindows().isEmpty());
}

// A FIFO or a device named as a puzzle or a template is refused at once:
// opening the FIFO would wait for a writer, and the device never ends.
TEST_F(PuzzleFilesTest, OnlyRegularFilesAreRead)
{
    // A default template exists, so the only failure here can come from the special files
    // themselves.
    writeTemplate("Default");
    const QString fifo = QDir(puzzles).filePath("fifo.GW4");
    const QString zero = QDir(puzzles).filePath("zero.GW4");
    const QString fifoTemplate = QDir(templates).filePath("Fifo.CTM");
    ASSERT_TRUE(makeFifo(fifo));
    // The second path is a link to a device, which the comment above says never ends.
    ASSERT_TRUE(makeZeroLink(zero));
    ASSERT_TRUE(makeFifo(fifoTemplate));
    const FifoReleaser releaser({ fifo, fifoTemplate });
    create();
    // The FIFO and the device link must each be refused before any reading starts, with the same
    // message naming the path.
    for (const QString &path : { fifo, zero }) {
        SCOPED_TRACE(path.toStdString());
        ScopedMessageAnswers answers;
        try {
            open(path);
            // Reached only if open() returned instead of throwing.
            ADD_FAILURE() << "opened";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), "Cannot open file \"" + path + "\". Not a regular file");
        }
        flush();
        EXPECT_TRUE(main->PuzzleWindows().isEmpty());
    }
    // A template that cannot be read gives false and leaves the size passed in as it was: 3 x 3
    // stays 3 x 3.
    QSize size(3, 3);
    EXPECT_FALSE(TTemplate(fifoTemplate).GetDefSizes(size));
    EXPECT_EQ(size, QSize(3, 3));
}

// A file that says it is empty may still read without end (files under
// /proc do). Every reader stops at its bound and refuses the file as too
// large, as it refuses one that says so.
TEST_F(PuzzleFilesTest, AFileThatNeverEndsIsRefusedByEveryReader)
{
    // "Styled" is the template the Open-with-settings reader picks; "Default" serves the readers
    // that start from a template.
    writeTemplate("Default");
    writeTemplate("Styled");
    const QString endless = QDir(puzzles).filePath("endless.GW4");
    // Only some systems have such a file; the test is skipped where none can be linked.
    if (!makeEndlessLink(endless))
        GTEST_SKIP() << "no endless file of size 0 to read here";
    const QString tooLarge
        = QStringLiteral("File too large (more than %L1 bytes)").arg(qint64(256) << 20);
    // Two wordings are used: "Cannot open file" from the window's own open paths, and "Couldn't
    // open" from the command line and the control channel.
    const QString cannotOpen = "Cannot open file \"" + endless + "\". " + tooLarge;
    const QString couldNotOpen = "Couldn't open " + endless + ": " + tooLarge;
    // Runs one reader under a fresh capture and joins every box it showed with '|', so two boxes
    // can never pass as one.
    const auto shown = [](const std::function<void()> &read) {
        ScopedMessageAnswers answers;
        read();
        return answers.texts().join('|');
    };
    // File > Open, the endless file chosen with the settings of the template.
    const auto openChoosing = [&](const QString &settings) {
        // The hook stands in for the Open dialog and returns true as if OK was pressed. settings
        // is copied into it because the hook stays in main after openChoosing returns.
        main->askOpenFile = [&, settings](QWidget *, QString &name, QString &templateName) {
            name = endless;
            templateName = settings;
            return true;
        };
        return shown([&] { main->Open1Click(); });
    };
    const struct
    {
        const char *reader;
        std::function<QString()> read;
        QString message;
    } readers[] = {
        { "command line",
          [&] {
              // The command line is read only at start-up, so this reader builds its own main
              // window in place of the one the loop made.
              main = std::make_unique<TMain>();
              main->CommandLine = { endless };
              return shown([&] { main->WMAfterCreate(); });
          },
          couldNotOpen },
        { "File > Open", [&] { return openChoosing(QString()); }, cannotOpen },
        { "File > Open with settings", [&] { return openChoosing("Styled"); }, cannotOpen },
        { "control channel",
          [&] {
              // The control channel reports the failure twice, in a box and in its answer; both
              // must carry the same text.
              platform::ControlAnswer answer;
              const QString box = shown(
                  [&] { answer = main->controlExecuteMacro("[OPEN(\"" + endless + "\")]"); });
              EXPECT_EQ(box, answer.error);
              return answer.error;
          },
          couldNotOpen },
        { "dropped", [&] { return shown([&] { main->WMDropFiles(endless); }); }, cannotOpen },
        { "recent file",
          [&] {
              // The newest recent file sits at index 0, which ReopenFile then opens.
              main->AddRecentFile(endless);
              return shown([&] { main->ReopenFile(0); });
          },
          cannotOpen },
        { "page headers",
          [&] {
              // Page headers report through notices, not boxes, and give default headers when the
              // file cannot be read.
              platform::ScopedNotices notices;
              EXPECT_EQ(ReadPageHeaders(endless), TPageHeaders());
              return notices.texts().join('|');
          },
          cannotOpen },
        { "look-up list",
          [&] {
              // The look-up list reader throws, so its message is taken from the error; an empty
              // string means it threw nothing.
              try {
                  ReadLookupFile(endless);
              } catch (const platform::Error &e) {
                  return e.message();
              }
              return QString();
          },
          "Cannot read file \"" + endless + "\". " + tooLarge },
    };
    // Every reader starts from a fresh main window, so no reader's windows or settings reach the
    // next.
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.reader);
        main.reset();
        create();
        // Compared as std::string so that a failure prints both texts in full.
        EXPECT_EQ(reader.read().toStdString(), reader.message.toStdString());
        flush();
        // Whatever windows a reader leaves, none of them may stand for the endless file.
        for (const TCWWin *window : main->PuzzleWindows())
            EXPECT_NE(window->Grid->FileName, endless);
    }
}

TEST_F(PuzzleFilesTest, EmptyFileGivesTheDefaultPuzzleUnderItsName)
{
    // An empty puzzle file is filled from this template.
    writeTemplate("Default");
    const QString path = QDir(puzzles).filePath("empty.GW4");
    ASSERT_TRUE(writeWholeFile(path, QByteArray()));
    create();
    // The window carries the empty file's own name and caption but shows the template's 15 x 15
    // grid, with its 'T'.
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "empty");
    EXPECT_EQ(window->Grid->FileName, path);
    EXPECT_EQ(window->Grid->Cols, 15);
    EXPECT_EQ(window->Grid->SquareAt(1, 1)->Letter, 'T');

    // Saving writes the template's grid and settings into the file that was empty.
    ASSERT_TRUE(window->FileSaveClick());
    const auto saved = readPuzzle(readWholeFile(path));
    EXPECT_EQ(saved->Cols, 15);
    EXPECT_EQ(saved->Rows, 15);
    EXPECT_EQ(saved->LetterSize, 60);
}

TEST_F(PuzzleFilesTest, EmptyTemplateIsRefused)
{
    // The default template standing for an empty file must not be empty in
    // turn, or it would stand for itself for ever.
    const QString path = QDir(templates).filePath("Default.CTM");
    // An empty Default.CTM, the very template that stands for empty files.
    ASSERT_TRUE(writeWholeFile(path, QByteArray()));
    create();
    ScopedMessageAnswers answers;
    TCWWin *window = nullptr;
    EXPECT_THROW(main->NewFromDefaultTemplate(window), platform::SilentAbort);
    // The path in the message uses the platform's own separators.
    EXPECT_EQ(answers.texts(),
              QStringList { QDir::toNativeSeparators(path) + ": File is corrupted" });
    EXPECT_TRUE(main->PuzzleWindows().isEmpty());
}

TEST_F(PuzzleFilesTest, TemplateSquaresAreTakenOnlyWhenTheSizeFits)
{
    // A block at (3,3) and numbered sides, besides the letter and clue writeTemplate gives.
    writeTemplate("Blocked", 15, 15, [](TGrid &g) {
        g.SquareAt(3, 3)->SquareType = sqBlock;
        g.SideLabels = true;
    });
    create();
    ASSERT_EQ(main->Templates.size(), 1);
    const struct
    {
        int width, height;
        bool contents;
    } cases[] = { { 15, 15, true }, { 13, 13, false }, { 15, 13, false } };
    for (const auto &c : cases) {
        // The size is traced as one number, e.g. 1513 for 15 wide by 13 high.
        SCOPED_TRACE(c.width * 100 + c.height);
        // The last argument false leaves the saved defaults alone; the next test passes true.
        main->newFromTemplate(0, c.width, c.height, false);
        TCWWin *window = main->ActivePuzzle();
        ASSERT_NE(window, nullptr);
        const TGrid &grid = *window->Grid;
        EXPECT_EQ(grid.Cols, c.width);
        EXPECT_EQ(grid.Rows, c.height);
        EXPECT_EQ(grid.SquareAt(1, 1)->Letter == 'T', c.contents);
        EXPECT_EQ(bool(grid.SquareAt(1, 1)->AcrossClue), c.contents);
        EXPECT_EQ(grid.SquareAt(3, 3)->SquareType == sqBlock, c.contents);
        // Settings come from the template whatever the size.
        EXPECT_EQ(grid.LetterSize, 60);
        // The code table holds each letter of the alphabet once, in some order.
        EXPECT_EQ(sortedBytes(grid.CodeTable), grid.Alphabet);
        EXPECT_FALSE(grid.Modified);
        // Numbered sides keep a cell's room round the grid.
        EXPECT_EQ(window->Margin, grid.CellSize);
        EXPECT_GT(grid.CellSize, 0);
        // A new puzzle's caption is its file name, which is "Untitled" followed by a count.
        EXPECT_EQ(window->windowTitle(), grid.FileName);
        EXPECT_TRUE(grid.FileName.startsWith("Untitled"));
    }
    // Three new puzzles, one per case, so the counter stands at 3 and the newest is "Untitled3".
    EXPECT_EQ(main->UntitledCount, 3);
    EXPECT_EQ(main->ActivePuzzle()->windowTitle(), "Untitled3");
}

TEST_F(PuzzleFilesTest, NewSavesItsChoiceAsDefaultForTheNextStart)
{
    writeTemplate("Default");
    writeTemplate("Small", 9, 9);
    create();
    // The true argument stores this template and size as the defaults for the next start.
    main->newFromTemplate(main->Templates.indexOf("Small"), 11, 7, true);
    SettingsKey key(SettingsKeyPath);
    EXPECT_EQ(key.readString("Def Template"), "Small");
    EXPECT_EQ(key.readInteger("Def X"), 11);
    EXPECT_EQ(key.readInteger("Def Y"), 7);
    // Until then the old defaults hold.
    EXPECT_EQ(main->DefTemplate, "Default");
    EXPECT_EQ(main->DefX, 15);
}

TEST_F(PuzzleFilesTest, OpenWithSettingsOnACodewordPuzzle)
{
    // A template whose fonts, alphabet, numbering and square size all differ from the puzzle
    // below, so every kept or taken setting can be seen.
    writeTemplate("Styled", 15, 15, [](TGrid &g) {
        g.ClueFont = QFont("Courier New", 11);
        g.GridFont = QFont("Times New Roman", 12);
        g.Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        g.Numbering = nmNormal;
        g.ClueNumbering = cnPosition;
        g.PuzzleSquareSize = 900;
    });
    // A puzzle numbered by letter, with its own three-letter alphabet and code table.
    const QString path = writePuzzleFile("code.GW4", [](TGrid &g) {
        g.Numbering = nmByLetter;
        g.ClueNumbering = cnNormal;
        g.Alphabet = "PQR";
        g.CodeTable = "RQP";
        g.ClueFont = QFont("Arial", 8);
        g.Title = "Codeword";
    });
    create();
    // Given in lower case; the template is still found, since look-up ignores case.
    main->OpenTemplate = "styled";
    // With OpenTemplate set, openPuzzle reads the puzzle and then applies that template's
    // settings.
    main->openPuzzle(path);
    ASSERT_EQ(main->PuzzleWindows().size(), 1);
    TCWWin *window = main->PuzzleWindows()[0];
    const TGrid &grid = *window->Grid;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "code");
    EXPECT_EQ(grid.FileName, path);
    // The puzzle's squares, information and numbering stay.
    EXPECT_EQ(grid.Cols, 5);
    EXPECT_EQ(grid.SquareAt(2, 3)->Letter, 'P');
    EXPECT_FALSE(grid.SquareAt(1, 1)->AcrossClue);
    EXPECT_EQ(grid.Title, "Codeword");
    // Numbering modes belong to the puzzle, so the template's nmNormal and cnPosition are not
    // taken.
    EXPECT_EQ(grid.Numbering, nmByLetter);
    EXPECT_EQ(grid.ClueNumbering, cnNormal);
    // The template's settings and a new code table from its alphabet.
    EXPECT_EQ(grid.ClueFont.family(), "Courier New");
    EXPECT_EQ(grid.LetterSize, 60);
    EXPECT_EQ(grid.PuzzleSquareSize, 900);
    EXPECT_EQ(grid.Alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The old table "RQP" goes; the new one is a permutation of the template's alphabet.
    EXPECT_EQ(sortedBytes(grid.CodeTable), grid.Alphabet);
}

// The template brings its clue font's character set: the puzzle's texts go
// into it letter for letter, or, when it lacks some of their letters, the
// puzzle keeps its own set, the template's texts are written in that, and
// the user is told which letters they were.
TEST_F(PuzzleFilesTest, OpenWithSettingsKeepsTheLettersOfTheClueTexts)
{
    // For each case, the template's clue character set and Down heading are given as raw bytes,
    // along with the puzzle's clue bytes. The table then gives the character set the puzzle must
    // end with, the texts as decoded in that set, and the letters the user must be told were lost.
    const struct
    {
        const char *name;
        std::int32_t templateCharSet;
        QByteArray templateHeading;
        QByteArray clue;
        std::int32_t charSet; // the puzzle's after the open
        QString clueShown;
        QString headingShown;
        QString lost; // named to the user
    } cases[] = {
        { "Baltic holds them",
          186,
          "\xa8st",
          "\xd8resund \xc6r\xf8",
          186,
          QString::fromUtf8("Øresund Ærø"),
          QString::fromUtf8("Øst"),
          {} },
        { "Greek lacks them", 161, "Down", "Shines at night \xe9\xe0\xfc", 0,
          QString::fromUtf8("Shines at night éàü"), QStringLiteral("Down"),
          QString::fromUtf8("é à ü") },
        { "Baltic lacks one", 186, "\xa8st", "Voil\xe0", 0, QString::fromUtf8("Voilà"),
          QString::fromUtf8("Øst"), QString::fromUtf8("à") },
        // Κάθετα: the puzzle's set has no place for the template's letters either.
        { "neither holds the other's", 161, "\xca\xdc\xe8\xe5\xf4\xe1", "Caf\xe9", 0,
          QString::fromUtf8("Café"), QStringLiteral("??????"),
          QString::fromUtf8("é\nThe puzzle's character set has no place for these letters of "
                            "the template's headings, direction letters, linked-clue and "
                            "fill-in texts, which are now \"?\":\nΚ ά θ ε τ α") },
    };
    // One main window for every case; each case writes the template and the puzzle again, and
    // LoadTemplates rereads them.
    create();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeTemplate("Lettered", 15, 15, [&c](TGrid &g) {
            g.ClueFontCharSet = c.templateCharSet;
            g.DownHeading = c.templateHeading;
        });
        const QString path = writePuzzleFile("lettered.GW4", [&c](TGrid &g) {
            // The same bytes go into the across clue at (1,1) and the title, so both must come out
            // alike.
            setPlainClue(g, 1, 1, true, c.clue);
            g.Title = c.clue;
        });
        main->LoadTemplates();
        platform::ScopedNotices notices;
        ScopedMessageAnswers answers;
        main->OpenTemplate = "Lettered";
        main->openPuzzle(path);
        ASSERT_EQ(main->PuzzleWindows().size(), 1);
        TCWWin *window = main->PuzzleWindows()[0];
        // The telling may come as a notice or as a box; between them there must be exactly one, or
        // none when nothing is lost.
        const QStringList told = notices.texts() + answers.texts();
        if (c.lost.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().contains(c.lost)) << told.first().toStdString();
        }
        // As the window shows them, and as they are saved.
        const auto reopened = readPuzzle(writePuzzle(*window->Grid));
        ASSERT_TRUE(reopened);
        for (const TGrid *grid : { window->Grid.get(), reopened.get() }) {
            EXPECT_EQ(grid->ClueFontCharSet, c.charSet);
            // The texts are decoded with the code page of the grid's own character set, as the
            // window shows them.
            const platform::CodePage page(platform::CodePage::fromCharSet(grid->ClueFontCharSet));
            EXPECT_EQ(page.toQString(grid->SquareAt(1, 1)->AcrossClue->Text), c.clueShown);
            EXPECT_EQ(page.toQString(grid->Title), c.clueShown);
            EXPECT_EQ(page.toQString(grid->DownHeading), c.headingShown);
        }
        // Cleared so closing asks nothing, and the next case starts with no window.
        window->Grid->Modified = false;
        window->subWindow()->close();
        flush();
    }
}

TEST_F(PuzzleFilesTest, TemplateThatCannotBeReadLeavesNoHalfOpenedPuzzle)
{
    const QString path = writePuzzleFile("plain.GW4");
    // The template's two header bytes are changed as in the corrupt-file test, so reading it
    // fails.
    const QString bad = writeTemplate("Newer");
    QByteArray bytes = readWholeFile(bad);
    bytes[4] = 9;
    bytes[8] = 9;
    ASSERT_TRUE(writeWholeFile(bad, bytes));
    writeTemplate("Gone");
    create();
    // Removed after create(), so the template list still names "Gone" but its file is not there.
    QFile::remove(QDir(templates).filePath("Gone.CTM"));
    for (const char *name : { "Newer", "Gone" }) {
        SCOPED_TRACE(name);
        ScopedMessageAnswers answers;
        main->OpenTemplate = name;
        // Either template failing must throw, and no puzzle window may be left behind.
        EXPECT_ANY_THROW(main->openPuzzle(path));
        flush();
        EXPECT_TRUE(main->PuzzleWindows().isEmpty());
    }
}

TEST_F(PuzzleFilesTest, OpeningClosesOnlyAnUntouchedUntitledPuzzle)
{
    writeTemplate("Default");
    const QString path = writePuzzleFile("other.GW4");
    const QString extra = writePuzzleFile("extra.GW4");
    // Only an untitled puzzle named just "Untitled", unedited, not filling and alone gives way to
    // an opened file. Each case breaks one of those conditions, except the first.
    const struct
    {
        const char *label;
        const char *caption;
        bool modified;
        TFillState fill;
        int extraWindows;
        bool closed;
    } cases[] = {
        { "untouched", "Untitled", false, flIdle, 0, true },
        { "edited", "Untitled", true, flIdle, 0, false },
        { "numbered", "Untitled2", false, flIdle, 0, false },
        { "filling", "Untitled", false, flFinished, 0, false },
        { "two others", "Untitled", false, flIdle, 1, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh main window for each case.
        create();
        // The extra windows are opened before the untitled one.
        for (int i = 0; i < c.extraWindows; ++i)
            open(extra);
        TCWWin *untitled = nullptr;
        main->NewFromDefaultTemplate(untitled);
        // The window's caption and file name are set to the case's, overriding what the new puzzle
        // was given.
        untitled->setWindowTitle(c.caption);
        untitled->Grid->FileName = c.caption;
        untitled->Grid->Modified = c.modified;
        untitled->FillState = c.fill;
        open(path);
        flush();
        const QList<TCWWin *> windows = main->PuzzleWindows();
        // A closed untitled window leaves just the opened file. Otherwise the untitled window, the
        // opened file and any extras all stay.
        EXPECT_EQ(!windows.contains(untitled), c.closed);
        EXPECT_EQ(windows.size(), c.closed ? 1 : 2 + c.extraWindows);
        // A closed window is gone by now.
        if (!c.closed)
            untitled->FillState = flIdle;
        // Cleared so destroying the main window asks nothing.
        for (TCWWin *w : windows)
            w->Grid->Modified = false;
        main.reset();
    }
}

TEST_F(PuzzleFilesTest, SecondSaveKeepsTheFirstBackup)
{
    const QString path = writePuzzleFile("kept.GW4");
    const QByteArray original = readWholeFile(path);
    create();
    // Set on the running window, not in the settings, so only this test's saves make backups.
    main->MakeBackups = true;
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);

    window->Grid->SquareAt(1, 1)->Letter = 'A';
    window->Grid->Modified = true;
    // The first save copies the file as it was into kept.BAK, the base name with a .BAK extension.
    ASSERT_TRUE(window->FileSaveClick());
    EXPECT_FALSE(window->Grid->Modified);
    const QString backup = QDir(puzzles).filePath("kept.BAK");
    EXPECT_EQ(readWholeFile(backup), original);

    window->Grid->SquareAt(1, 1)->Letter = 'B';
    // Modified is false at this point, yet Save still writes; the backup made by the first save is
    // not replaced.
    ASSERT_TRUE(window->FileSaveClick());
    EXPECT_EQ(readWholeFile(backup), original);
    EXPECT_EQ(readPuzzle(readWholeFile(path))->SquareAt(1, 1)->Letter, 'B');
    EXPECT_EQ(window->windowTitle(), "kept");

    // Without backups none is made.
    main->MakeBackups = false;
    // Backups are now off; this file is saved once and must get no .BAK beside it.
    const QString other = writePuzzleFile("nobackup.GW4");
    TCWWin *second = open(other);
    ASSERT_TRUE(second->FileSaveClick());
    EXPECT_FALSE(QFile::exists(QDir(puzzles).filePath("nobackup.BAK")));
}

TEST_F(PuzzleFilesTest, FailedWriteKeepsTheFileTheNameAndTheModifiedMark)
{
    const QString path = writePuzzleFile("whole.GW4");
    const QByteArray original = readWholeFile(path);
    create();
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    window->Grid->SquareAt(1, 1)->Letter = 'Z';
    window->Grid->Modified = true;
    // Every write now fails with this exception, which passes out of FileSaveClick unchanged.
    main->writeFileImage
        = [](const QString &, const QByteArray &) { throw std::runtime_error("Disk full"); };

    EXPECT_THROW(window->FileSaveClick(), std::runtime_error);
    // Nothing was written, and the puzzle still counts as unsaved.
    EXPECT_EQ(readWholeFile(path), original);
    EXPECT_TRUE(window->Grid->Modified);

    // Save As to a new name that cannot be written keeps the old name.
    const QString elsewhere = QDir(puzzles).filePath("elsewhere.GW4");
    // Save As proposes the window's current file name.
    main->askSaveFileName = [&](QWidget *, const QString &proposed) {
        EXPECT_EQ(proposed, path);
        return elsewhere;
    };
    EXPECT_THROW(window->Saveas1Click(), std::runtime_error);
    // A failed Save As keeps the old name and caption; only a write that succeeds takes the new
    // one.
    EXPECT_EQ(window->Grid->FileName, path);
    EXPECT_EQ(window->windowTitle(), "whole");
    EXPECT_TRUE(window->Grid->Modified);

    // From the main window's Save the failure is shown, and closing the
    // window with Yes keeps it.
    {
        ScopedMessageAnswers answers;
        // The main window's Save catches the failure and shows its message in a box.
        main->Save1Click();
        EXPECT_EQ(answers.texts(), QStringList { "Disk full" });
    }
    {
        // Yes to saving on closing runs the failing save, so the close is refused and the window
        // stays.
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        EXPECT_FALSE(window->subWindow()->close());
        EXPECT_TRUE(window->Grid->Modified);
    }

    // The real writer keeps the old file whole too when it cannot write:
    // here the puzzle's name is taken by a folder.
    main->writeFileImage = &writeFileInPlace;
    const QString folder = QDir(puzzles).filePath("folder.GW4");
    QDir().mkpath(folder);
    window->Grid->FileName = folder;
    EXPECT_THROW(window->FileSaveClick(), platform::Error);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(window->Grid->Modified);

    // And on a full disk, where the new file is cut short only when its
    // last bytes go out.
    window->Grid->FileName = path;
    {
        // The file-size limit lasts until the end of this scope; the save fails part way through
        // the new file, and the old file must come through unchanged.
        FileSizeLimit full(100);
        EXPECT_THROW(window->FileSaveClick(), platform::Error);
    }
    EXPECT_EQ(readWholeFile(path), original);
    EXPECT_TRUE(window->Grid->Modified);

    // Cleared so closing in TearDown asks nothing.
    window->Grid->Modified = false;
}

TEST_F(PuzzleFilesTest, UntitledPuzzlesSaveThroughSaveAs)
{
    writeTemplate("Default");
    create();
    TCWWin *window = nullptr;
    main->NewFromDefaultTemplate(window);
    // Caption and name set to the never-saved form, so Save has to ask for a name.
    window->setWindowTitle("Untitled");
    window->Grid->FileName = "Untitled";
    window->Grid->Modified = true;

    QStringList proposals;
    QString answer;
    main->askSaveFileName = [&](QWidget *, const QString &proposed) {
        proposals << proposed;
        return answer;
    };
    // An empty answer to Save As means cancel: nothing is written and the puzzle stays untitled.
    EXPECT_FALSE(window->FileSaveClick());
    EXPECT_TRUE(window->Grid->Modified);
    EXPECT_EQ(window->Grid->FileName, "Untitled");

    answer = QDir(puzzles).filePath("named.GW4");
    EXPECT_TRUE(window->FileSaveClick());
    EXPECT_FALSE(window->Grid->Modified);
    EXPECT_EQ(window->Grid->FileName, answer);
    EXPECT_EQ(window->windowTitle(), "named");
    EXPECT_EQ(readPuzzle(readWholeFile(answer))->SquareAt(1, 1)->Letter, 'T');
    // An untitled puzzle gets an empty proposal from both dialogs, not "Untitled".
    EXPECT_EQ(proposals, (QStringList { QString(), QString() }));

    // Once saved, a puzzle whose path holds "Untitled" (a common folder
    // name) saves in place and joins the recent files when closed.
    const QString folder = QDir(puzzles).filePath("Untitled Folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    answer = QDir(folder).filePath("Untitled draft.GW4");
    // Saved into a folder whose name and file name both contain "Untitled".
    EXPECT_TRUE(window->Saveas1Click());
    EXPECT_TRUE(QFile::exists(answer));
    const QString saved = answer;
    answer.clear();
    window->Grid->Modified = true;
    // With no answer ready, this save must not ask; it writes in place because the name is no
    // longer a never-saved one.
    EXPECT_TRUE(window->FileSaveClick());
    EXPECT_FALSE(window->Grid->Modified);
    // The third proposal came from the Save As above, which offered the name it had then.
    EXPECT_EQ(proposals.size(), 3);
    EXPECT_EQ(proposals.last(), QDir(puzzles).filePath("named.GW4"));
    // Saved, so closing asks nothing.
    ScopedMessageAnswers answers({ QMessageBox::No });
    EXPECT_TRUE(window->subWindow()->close());
    EXPECT_TRUE(answers.texts().isEmpty());
    // Closing puts the saved file at the head of the recent files.
    EXPECT_EQ(main->RecentFiles.value(0), saved);
}

// One file, one window: opening a file that a window shows already, by any
// road and under any of its names, brings that window forward as it is.
TEST_F(PuzzleFilesTest, AFileOpenInAWindowComesForwardByEveryRoad)
{
    const QString p1 = writePuzzleFile("p1.GW4");
    const QString p2 = writePuzzleFile("p2.GW4");
    const QString link = QDir(puzzles).filePath("link.GW4");
    // A second name for p1, used below with ".." and with the extension left off.
    ASSERT_TRUE(QFile::link(p1, link));
    // A letter size of 77 would show whether the template's settings had been taken wrongly.
    writeTemplate("Styled", 15, 15, [](TGrid &g) { g.LetterSize = 77; });
    create();
    TCWWin *first = open(p1);
    TCWWin *second = open(p2);
    ASSERT_TRUE(first && second);
    // Edits that reading the file again would lose.
    first->Grid->SquareAt(1, 1)->Letter = 'E';
    first->Grid->Modified = true;
    const int letterSize = first->Grid->LetterSize;
    // Information on Open is on, and the hook counts each dialog; a window that only comes forward
    // must show none.
    main->InfoOnOpen = true;
    int informations = 0;
    TCWWin::execPuzzleDialog = [&](QDialog &) {
        ++informations;
        return int(QDialog::Rejected);
    };

    // Open with the settings of a template says that they were not taken.
    const QString notChanged = p1
        + " is already open, so its settings were not changed to those of the template "
          "Styled.\r\nClose it first to open it with the settings of a template.";
    const struct
    {
        const char *road;
        std::function<void(const QString &)> open;
        QString message;
    } roads[] = {
        { "File > Open",
          [&](const QString &name) {
              main->OpenTemplate.clear();
              main->openPuzzle(name);
          },
          {} },
        { "File > Open with settings",
          [&](const QString &name) {
              main->OpenTemplate = "Styled";
              main->openPuzzle(name);
          },
          notChanged },
        { "recent file",
          [&](const QString &name) {
              main->AddRecentFile(name);
              main->ReopenFile(0);
          },
          {} },
        { "dropped", [&](const QString &name) { main->WMDropFiles(name); }, {} },
        { "control channel",
          [&](const QString &name) {
              EXPECT_TRUE(main->controlExecuteMacro("[OPEN(\"" + name + "\")]").ok);
          },
          {} },
    };
    // Four names that all lead to p1: the path, a link, a path through "..", and the name without
    // its extension.
    const QString names[]
        = { p1, link, puzzles + "/../puzzles/p1.GW4", QDir(puzzles).filePath("p1") };
    for (const auto &road : roads) {
        for (const QString &name : names) {
            SCOPED_TRACE(road.road + (" " + name).toStdString());
            // The other window is made active first, so bringing the first forward can be seen.
            main->mdiArea()->setActiveSubWindow(second->subWindow());
            ScopedMessageAnswers answers;
            road.open(name);
            EXPECT_EQ(answers.texts(),
                      road.message.isEmpty() ? QStringList() : QStringList { road.message });
            // No window is added, and the order stays as it was.
            EXPECT_EQ(main->PuzzleWindows(), (QList<TCWWin *> { first, second }));
            EXPECT_EQ(main->ActivePuzzle(), first);
            EXPECT_EQ(first->Grid->SquareAt(1, 1)->Letter, 'E');
            EXPECT_TRUE(first->Grid->Modified);
            // The open window is not reread: the edit, the modified mark and the settings all
            // stay.
            EXPECT_EQ(first->Grid->LetterSize, letterSize);
            EXPECT_EQ(first->Grid->FileName, p1);
            EXPECT_EQ(informations, 0);
            // It is open, so it is no recently closed file.
            EXPECT_TRUE(main->RecentFiles.isEmpty());
        }
    }
    // The hook is static, so it is cleared before later tests run.
    TCWWin::execPuzzleDialog = nullptr;
    first->Grid->Modified = false;

    // The command line naming one file twice opens it once.
    main.reset();
    main = std::make_unique<TMain>();
    // The command line names p1 twice, once through the link; only one window may result, with no
    // box shown.
    main->CommandLine = { p1, link };
    ScopedMessageAnswers answers;
    main->WMAfterCreate();
    EXPECT_TRUE(answers.requests().isEmpty());
    ASSERT_EQ(main->PuzzleWindows().size(), 1);
    EXPECT_EQ(main->PuzzleWindows()[0]->Grid->FileName, p1);
}

// A window stands for the file it read or last wrote, not for the name it
// was opened under: that name may lead to another file by now.
TEST_F(PuzzleFilesTest, AWindowIsFoundByTheFileItReadNotByItsName)
{
    create();
    ScopedMessageAnswers answers;
    // The link's window is named "second" here; the link now leads to p3.
    const auto [p2, p3, link, second] = openThenRelink("link.GW4");
    ASSERT_NE(second, nullptr);

    // p3 gets its own window, though the second window's name now leads there.
    TCWWin *third = open(p3);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second);
    EXPECT_EQ(third->Grid->SquareAt(1, 1)->Letter, '3');
    // The link now resolves to p3, so it finds the third window; p2 still finds the second.
    EXPECT_EQ(open(link), third);
    EXPECT_EQ(open(p2), second);
    EXPECT_EQ(main->PuzzleWindows().size(), 2);

    // A save writes a new file in place of the old one: the window stands
    // for the new one.
    third->Grid->Modified = true;
    // The save writes a new file in p3's place, and the window follows that file.
    ASSERT_TRUE(third->FileSaveClick());
    EXPECT_EQ(open(p3), third);
    const QString saved = QDir(puzzles).filePath("q.GW4");
    // After Save As the third window stands for q.GW4, so p3 belongs to no window and opens a new
    // one.
    main->askSaveFileName = [&](QWidget *, const QString &) { return saved; };
    ASSERT_TRUE(third->Saveas1Click());
    EXPECT_EQ(open(saved), third);
    TCWWin *again = open(p3);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, third);
    EXPECT_EQ(main->PuzzleWindows().size(), 3);
    EXPECT_TRUE(answers.texts().isEmpty());
}

// A window's name that has come to lead to another file: Save says so and
// offers Save As, and no save of any kind writes onto a file another window
// shows.
TEST_F(PuzzleFilesTest, NoSaveWritesOntoTheFileOfAnotherWindow)
{
    create();
    // The linked window read p2, but its name, L2.GW4, now leads to p3, which the third window
    // shows.
    const auto [p2, p3, link, linked] = openThenRelink("L2.GW4");
    ASSERT_NE(linked, nullptr);
    TCWWin *third = open(p3);
    ASSERT_TRUE(third && third != linked);
    const QByteArray p2Bytes = readWholeFile(p2);
    const QByteArray p3Bytes = readWholeFile(p3);
    // An edit that a save would write, so every refusal below must leave it unsaved.
    linked->Grid->SquareAt(1, 1)->Letter = 'L';
    linked->Grid->Modified = true;
    QStringList proposals;
    QString chosen;
    // Stands in for the Save As dialog; each proposal is recorded, and an empty answer means
    // cancel.
    main->askSaveFileName = [&](QWidget *, const QString &proposed) {
        proposals << proposed;
        return chosen;
    };
    const QString elsewhere = link
        + " now leads to another file, not the one this puzzle was read from or saved to.\r\n"
          "Save the puzzle under a name you choose?";
    const QString shownBy = link
        + " is open in another window.\r\nSave under another name, or close that window first.";
    // Neither file changed, and the linked window still unsaved and under its old name.
    const auto untouched = [&] {
        EXPECT_EQ(readWholeFile(p2), p2Bytes);
        EXPECT_EQ(readWholeFile(p3), p3Bytes);
        EXPECT_TRUE(linked->Grid->Modified);
        EXPECT_EQ(linked->Grid->FileName, link);
    };

    // Cancel, and Save As onto the name as it leads now, write nothing.
    {
        // Cancel ends the save at the first question, before any Save As dialog is shown.
        ScopedMessageAnswers answers({ QMessageBox::Cancel });
        EXPECT_FALSE(linked->FileSaveClick());
        EXPECT_EQ(answers.texts(), QStringList { elsewhere });
        ASSERT_EQ(answers.requests().size(), 1);
        EXPECT_EQ(answers.requests()[0].caption, "Save");
        EXPECT_EQ(answers.requests()[0].buttons, QMessageBox::Yes | QMessageBox::Cancel);
        EXPECT_TRUE(proposals.isEmpty());
        untouched();
    }
    // Save As then picks the link itself, which now leads to the third window's file.
    chosen = link;
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        EXPECT_FALSE(linked->FileSaveClick());
        // Yes leads on to Save As, which refuses the link because another window shows its file.
        EXPECT_EQ(answers.texts(), (QStringList { elsewhere, shownBy }));
        EXPECT_EQ(answers.requests().value(1).caption, "Save As");
        EXPECT_EQ(proposals, QStringList { link });
        untouched();
    }
    // Closing with Yes to saving keeps the window when the save went nowhere.
    {
        // First box: save on closing (Yes). Second: the name now leads elsewhere (Cancel). The
        // close is refused.
        ScopedMessageAnswers answers({ QMessageBox::Yes, QMessageBox::Cancel });
        EXPECT_FALSE(linked->subWindow()->close());
        EXPECT_EQ(answers.texts().value(1), elsewhere);
        untouched();
    }
    // Both names still find the third window; none of the refused saves moved it.
    EXPECT_EQ(open(p3), third);
    EXPECT_EQ(open(link), third);

    // Save As to a name of its own writes there, and the window stands for
    // that file from then on.
    chosen = QDir(puzzles).filePath("mine.GW4");
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        EXPECT_TRUE(linked->FileSaveClick());
        EXPECT_EQ(answers.texts(), QStringList { elsewhere });
    }
    EXPECT_EQ(readPuzzle(readWholeFile(chosen))->SquareAt(1, 1)->Letter, 'L');
    EXPECT_EQ(readWholeFile(p2), p2Bytes);
    EXPECT_EQ(readWholeFile(p3), p3Bytes);
    // The linked window is now found by its new file, and p3 is still the third window's.
    EXPECT_EQ(open(chosen), linked);
    EXPECT_EQ(open(p3), third);
    EXPECT_FALSE(linked->Grid->Modified);
}

// Another program's save puts a new file in the place of a window's own
// (an editor's or a sync tool's copy renamed over it), or the file is taken
// away: the window is still open under that name. No save from elsewhere
// writes there, by whatever road or name, and opening the name brings the
// window forward; its own Save asks before overwriting what is there now.
TEST_F(PuzzleFilesTest, AWindowKeepsItsNameWhenItsFileIsReplaced)
{
    const struct
    {
        const char *label;
        bool removed;
    } changes[] = { { "replaced", false }, { "removed", true } };
    // A template for each change, so one change's replaced or removed template does not touch the
    // other's.
    for (const auto &change : changes)
        writeTemplate(QStringLiteral("Shown-%1").arg(change.label));
    writeTemplate("Default");
    create();
    QString chosen;
    main->askSaveFileName = [&](QWidget *, const QString &) { return chosen; };
    const auto shownBy = [](const QString &name) {
        return name
            + " is open in another window.\r\nSave under another name, or close that window "
              "first.";
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.label);
        // Each change works in its own subfolder of the puzzles folder, made just below.
        const QString folder = change.label + QStringLiteral("/");
        ASSERT_TRUE(QDir(puzzles).mkpath(change.label));
        const QString a
            = writePuzzleFile(folder + "a.GW4", [](TGrid &g) { g.SquareAt(1, 1)->Letter = 'A'; });
        const QString b
            = writePuzzleFile(folder + "b.GW4", [](TGrid &g) { g.SquareAt(1, 1)->Letter = 'B'; });
        const QString x = writePuzzleFile(folder + "x.GW4");
        const QString toB = QDir(puzzles).filePath(folder + "toB.GW4");
        ASSERT_TRUE(QFile::link(b, toB));
        const QString relinked = QDir(puzzles).filePath(folder + "relinked.GW4");
        ASSERT_TRUE(QFile::link(x, relinked));
        const QString templateName = QStringLiteral("Shown-%1").arg(change.label);
        const QString templateFile = QDir(templates).filePath(templateName + ".CTM");
        // A template save names this change's template, which a window shows.
        main->askTemplateName = [&](QWidget *, const QStringList &) { return templateName; };

        TCWWin *windowA = open(a);
        TCWWin *windowB = open(b);
        TCWWin *windowX = open(relinked);
        // A template file opened as a puzzle window; it is replaced or removed below like b.
        TCWWin *shown = open(templateFile);
        ASSERT_TRUE(windowA && windowB && windowX && shown);
        // The link the X window was opened under comes to lead to b.
        ASSERT_TRUE(QFile::remove(relinked));
        ASSERT_TRUE(QFile::link(b, relinked));
        // cp b .t && mv .t b, or rm b; the same for the template.
        for (const QString &file : { b, templateFile }) {
            const QString beside = file + ".t";
            if (change.removed) {
                ASSERT_TRUE(QFile::remove(file));
            } else {
                ASSERT_TRUE(QFile::copy(file, beside));
                // std::rename replaces the target in a single step, as another program's save
                // would.
                ASSERT_EQ(std::rename(QFile::encodeName(beside), QFile::encodeName(file)), 0);
            }
        }
        // The bytes that must still be there after every refused save; when the file is removed,
        // the comparison is with an empty array.
        const QByteArray bBytes = change.removed ? QByteArray() : readWholeFile(b);
        const QByteArray templateBytes
            = change.removed ? QByteArray() : readWholeFile(templateFile);
        // A and X hold unsaved edits, which every refused save must leave unsaved.
        for (TCWWin *window : { windowA, windowX })
            window->Grid->Modified = true;
        TCWWin *untitled = nullptr;
        // An untitled puzzle, used by the save offered on closing.
        main->NewFromDefaultTemplate(untitled);
        ASSERT_NE(untitled, nullptr);
        untitled->setWindowTitle("Untitled");
        untitled->Grid->FileName = "Untitled";
        untitled->Grid->Modified = true;

        const QString elsewhere = relinked
            + " now leads to another file, not the one this puzzle was read from or saved to.\r\n"
              "Save the puzzle under a name you choose?";
        // Each road tries to write onto b or the template file: by name, through a link, through a
        // name changed to lead there, as a template, or on closing. Each must be refused with the
        // boxes listed.
        const struct
        {
            const char *road;
            QString chosen;
            QList<QMessageBox::StandardButton> answers;
            std::function<bool()> save;
            QStringList texts;
        } roads[] = {
            { "Save As onto the name",
              b,
              {},
              [&] { return windowA->Saveas1Click(); },
              { shownBy(b) } },
            { "Save As onto a link to it",
              toB,
              {},
              [&] { return windowA->Saveas1Click(); },
              { shownBy(toB) } },
            // A link to a file that is gone leads nowhere else yet: Save itself
            // finds the window.
            { "Save through a name pointed at it",
              relinked,
              { QMessageBox::Yes },
              [&] { return windowX->FileSaveClick(); },
              change.removed ? QStringList { shownBy(relinked) }
                             : QStringList { elsewhere, shownBy(relinked) } },
            { "Save as template onto it",
              {},
              { QMessageBox::Yes },
              [&] {
                  // The template save returns nothing, so false stands for "not saved".
                  windowA->Saveastemplate1Click();
                  return false;
              },
              { "Are you sure you want to replace " + templateName + " with this file?",
                shownBy(templateFile) } },
            { "the save offered on closing",
              b,
              { QMessageBox::Yes },
              [&] { return untitled->subWindow()->close(); },
              { "Do you wish to save Untitled?", shownBy(b) } },
        };
        for (const auto &road : roads) {
            SCOPED_TRACE(road.road);
            chosen = road.chosen;
            ScopedMessageAnswers answers(road.answers);
            // Every road must fail, with exactly the listed boxes and nothing written.
            EXPECT_FALSE(road.save());
            EXPECT_EQ(answers.texts(), road.texts);
            EXPECT_EQ(QFile::exists(b), !change.removed);
            EXPECT_EQ(readWholeFile(b), bBytes);
            EXPECT_EQ(readWholeFile(templateFile), templateBytes);
            EXPECT_TRUE(windowA->Grid->Modified);
            EXPECT_TRUE(windowX->Grid->Modified);
            // A, B, X, the template's window and the untitled puzzle all stay open.
            EXPECT_EQ(main->PuzzleWindows().size(), 5);
        }

        // Opened again under any name that leads there, the B window comes
        // forward.
        for (const QString &name : { b, toB }) {
            SCOPED_TRACE(name.toStdString());
            ScopedMessageAnswers answers;
            // A is made active before each open, so B coming forward is seen each time.
            main->mdiArea()->setActiveSubWindow(windowA->subWindow());
            EXPECT_EQ(open(name), windowB);
            main->mdiArea()->setActiveSubWindow(windowA->subWindow());
            EXPECT_TRUE(main->controlExecuteMacro("[OPEN(\"" + name + "\")]").ok);
            EXPECT_EQ(main->ActivePuzzle(), windowB);
            EXPECT_EQ(main->PuzzleWindows().size(), 5);
            EXPECT_TRUE(answers.texts().isEmpty());
        }

        // The B window's own Save still writes there: the copy put in place
        // holds what it read, and a file that is gone is written again.
        windowB->Grid->Modified = true;
        {
            ScopedMessageAnswers answers;
            EXPECT_TRUE(windowB->FileSaveClick());
            EXPECT_TRUE(answers.texts().isEmpty());
            EXPECT_EQ(readPuzzle(readWholeFile(b))->SquareAt(1, 1)->Letter, 'B');
        }

        // Cleared and closed so the next change starts with no windows.
        for (TCWWin *window : main->PuzzleWindows()) {
            window->Grid->Modified = false;
            window->subWindow()->close();
        }
        flush();
    }
}

// With backups on, a backup that cannot be made is told, with the reason,
// before anything is written; the user saves without it or not at all.
TEST_F(PuzzleFilesTest, ABackupThatCannotBeMadeIsToldBeforeTheSave)
{
    create();
    main->MakeBackups = true;
    const struct
    {
        const char *label;
        QString reason;
        std::function<void(const QString &backup)> prepare;
        // Zero means no file-size limit for the case.
        rlim_t sizeLimit; // 0: none
    } cases[] = {
        { "a folder has the backup's name", "Is a directory",
          [](const QString &backup) { ASSERT_TRUE(QDir().mkpath(backup)); }, 0 },
        // As on a disk with room for the puzzle, not for its old version too.
        { "no room for the copy", "File too large", [](const QString &) {}, 40000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The name is taken from the case's index: backup-0.GW4, then backup-1.GW4.
        const QString name = QStringLiteral("backup-%1.GW4").arg(&c - cases);
        // The old version is large; the new one, without the long clue, is not.
        const QString path = writePuzzleFile(name, [](TGrid &g) {
            g.SquareAt(1, 1)->AcrossClue = std::make_unique<TClue>();
            g.SquareAt(1, 1)->AcrossClue->Text = QByteArray(60000, 'x');
        });
        // The backup sits beside the puzzle, named by its base name plus .BAK, e.g. backup-1.BAK.
        const QString backup
            = QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + ".BAK");
        c.prepare(backup);
        const QByteArray original = readWholeFile(path);
        TCWWin *window = open(path);
        ASSERT_NE(window, nullptr);
        window->Grid->SquareAt(1, 1)->AcrossClue->Text = "short";
        window->Grid->Modified = true;
        // The limit is set after the file is read and the window opened, so only the saves run
        // under it.
        std::optional<FileSizeLimit> full;
        if (c.sizeLimit)
            full.emplace(c.sizeLimit);
        const QString question = "Cannot make the backup \"" + backup + "\". " + c.reason
            + "\r\nSave " + path + " without a backup?";
        // The folder case keeps its folder; in neither case may a backup file appear.
        const auto backupAsItWas = [&] {
            EXPECT_EQ(QFileInfo(backup).isDir(), c.sizeLimit == 0);
            EXPECT_EQ(QFileInfo(backup).isFile(), false);
        };

        // Cancel writes nothing, from Save and from the save on closing.
        {
            ScopedMessageAnswers answers({ QMessageBox::Cancel });
            EXPECT_FALSE(window->FileSaveClick());
            expectOneSaveQuestion(answers, question);
        }
        {
            // Yes to saving on closing, then Cancel to saving without a backup: the window stays.
            ScopedMessageAnswers answers({ QMessageBox::Yes, QMessageBox::Cancel });
            EXPECT_FALSE(window->subWindow()->close());
            EXPECT_EQ(answers.texts().value(1), question);
        }
        EXPECT_EQ(readWholeFile(path), original);
        EXPECT_TRUE(window->Grid->Modified);
        backupAsItWas();

        // Yes saves without the backup.
        {
            ScopedMessageAnswers answers({ QMessageBox::Yes });
            EXPECT_TRUE(window->FileSaveClick());
            EXPECT_EQ(answers.texts(), QStringList { question });
        }
        // The limit is lifted before the file is read back.
        full.reset();
        EXPECT_EQ(readPuzzle(readWholeFile(path))->SquareAt(1, 1)->AcrossClue->Text, "short");
        EXPECT_FALSE(window->Grid->Modified);
        backupAsItWas();
        // Saved, so closing asks nothing.
        window->subWindow()->close();
        flush();
    }
}

// No puzzle is written larger than the reader takes: a picture that would
// take it past that is refused by Insert image file and Paste image alike,
// and Save refuses a puzzle grown past it, leaving the file as it was.
TEST_F(PuzzleFilesTest, NoPuzzleIsWrittenLargerThanItCanBeOpened)
{
    // Each passes the bound of a picture; two take a puzzle past its own.
    const qint64 pictureSize = MaxPuzzleFileBytes / 2 + 4096;
    // Twice this size is more than MaxPuzzleFileBytes, so a second picture must be refused.
    const QByteArray picture = largeMetafile(pictureSize);
    const QString pictureFile = home.file("large.wmf");
    ASSERT_TRUE(writeWholeFile(pictureFile, picture));
    const QString tooLarge
        = QStringLiteral("File too large (more than %L1 bytes)").arg(MaxPuzzleFileBytes);
    create();
    const struct
    {
        const char *road;
        std::function<void(TCWWin &)> add;
        QString caption;
        QString refused;
    } roads[] = {
        { "Insert image file",
          [&](TCWWin &window) {
              // The hook stands in for the file dialog and returns the large picture.
              window.chooseImageFile = [&] { return pictureFile; };
              window.Insertimagefromfile1Click();
          },
          "Insert image", "Cannot add the picture large.wmf" },
        { "Paste image",
          [&](TCWWin &window) {
              // setMimeData makes the clipboard the owner of the data.
              auto *data = new QMimeData;
              data->setData("image/x-wmf", picture);
              QGuiApplication::clipboard()->setMimeData(data);
              window.PasteImage1Click();
          },
          "Paste image", "Cannot add the picture on the clipboard" },
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        TCWWin *window = open(writePuzzleFile(QString::fromLatin1(road.road) + ".GW4"));
        ASSERT_NE(window, nullptr);
        // The paste dialog is answered OK at once.
        window->execPasteDialog = [](TPasteDi &) { return int(QDialog::Accepted); };
        {
            // The first picture fits, is added, and shows no box.
            ScopedMessageAnswers answers;
            road.add(*window);
            EXPECT_TRUE(answers.texts().isEmpty());
            EXPECT_EQ(window->Grid->Images.size(), 1u);
        }
        // The second would take the puzzle past the bound, so it is refused under the command's
        // own caption, and the image count stays at 1.
        ScopedMessageAnswers answers;
        road.add(*window);
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts()[0].startsWith(road.refused + ". " + tooLarge
                                                  + ": the puzzle "
                                                    "would take "))
            << answers.texts()[0].toStdString();
        EXPECT_EQ(answers.requests()[0].caption, road.caption);
        EXPECT_EQ(window->Grid->Images.size(), 1u);
        window->Grid->Modified = false;
        window->subWindow()->close();
        flush();
    }
    // Cleared so the large picture stays on no clipboard after the test.
    QGuiApplication::clipboard()->clear();

    // Save refuses a puzzle grown past it by no command that checks, and
    // leaves the file as it was, with no backup made.
    const QString path = writePuzzleFile("large.GW4");
    const QByteArray saved = readWholeFile(path);
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    TGrid &grid = *window->Grid;
    // Two pictures are added to the grid directly, with no size check, to grow the puzzle past the
    // bound.
    for (int i = 0; i < 2; ++i) {
        grid.PlaceImage(grid.NewImagePlacement(*TPasteImage::FromBytes(picture, "large.wmf"), 96),
                        grid.AddImage(TPasteImage::FromBytes(picture, "large.wmf")));
    }
    grid.Modified = true;
    main->MakeBackups = true;
    // The size reported is the saved file plus 38 bytes more than each picture, for both: S + 2 *
    // (pictureSize + 38).
    const QString refused = "Cannot save \"" + path + "\". " + tooLarge + ": the puzzle would take "
        + QStringLiteral("%L1").arg(saved.size() + 2 * (pictureSize + 38))
        + " bytes, more than can be opened again.";
    {
        ScopedMessageAnswers answers;
        main->Save1Click();
        EXPECT_EQ(answers.texts(), QStringList { refused });
    }
    {
        // Yes on closing runs the refused save, so the window stays, and the second box is the
        // refusal.
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        EXPECT_FALSE(window->subWindow()->close());
        EXPECT_EQ(answers.texts().value(1), refused);
    }
    EXPECT_EQ(readWholeFile(path), saved);
    // Backups are on, but the refusal comes before any backup is made.
    EXPECT_FALSE(QFile::exists(QDir(puzzles).filePath("large.BAK")));
    EXPECT_TRUE(grid.Modified);
    grid.Modified = false;
}

// Another program (a second Gridwright, say) saved the file since this
// window read it: Save asks before it overwrites that.
TEST_F(PuzzleFilesTest, SaveOverAFileChangedOnDiskAsksFirst)
{
    const QString path = writePuzzleFile("shared.GW4");
    const QString backup = QDir(puzzles).filePath("shared.BAK");
    create();
    main->MakeBackups = true;
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    // Another copy of the same puzzle, changed and written over the file after the window read it.
    const auto other = readPuzzle(readWholeFile(path));
    other->SquareAt(1, 1)->Letter = 'X';
    const QByteArray theirs = writePuzzle(*other);
    ASSERT_TRUE(writeWholeFile(path, theirs));
    window->Grid->SquareAt(1, 1)->Letter = 'A';
    window->Grid->Modified = true;
    const QString question = path
        + " has changed on disk since this puzzle was read from it or saved to it.\r\n"
          "Overwrite it with this puzzle?";

    // Cancel keeps their file, and this puzzle unsaved.
    {
        // Cancel leaves their file and makes no backup.
        ScopedMessageAnswers answers({ QMessageBox::Cancel });
        EXPECT_FALSE(window->FileSaveClick());
        expectOneSaveQuestion(answers, question);
        EXPECT_EQ(readWholeFile(path), theirs);
        EXPECT_FALSE(QFile::exists(backup));
        EXPECT_TRUE(window->Grid->Modified);
    }
    // Closing with Yes to saving, then Cancel, keeps the window.
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes, QMessageBox::Cancel });
        EXPECT_FALSE(window->subWindow()->close());
        EXPECT_EQ(answers.texts().value(1), question);
        EXPECT_EQ(readWholeFile(path), theirs);
    }
    // Overwriting keeps theirs as the backup.
    {
        // Yes writes this puzzle, and the backup holds their version.
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        EXPECT_TRUE(window->FileSaveClick());
        EXPECT_EQ(answers.texts(), QStringList { question });
        EXPECT_EQ(readPuzzle(readWholeFile(path))->SquareAt(1, 1)->Letter, 'A');
        EXPECT_EQ(readWholeFile(backup), theirs);
        EXPECT_FALSE(window->Grid->Modified);
    }

    // Runs a change on disk, then a save answered Cancel, and returns whether the one question was
    // asked. When none is asked, the save writes the file.
    const auto asks = [&](const std::function<void()> &meanwhile) {
        meanwhile();
        window->Grid->Modified = true;
        ScopedMessageAnswers answers({ QMessageBox::Cancel });
        window->FileSaveClick();
        window->Grid->Modified = false;
        return answers.texts() == QStringList { question };
    };
    // What this window wrote last is no change.
    EXPECT_FALSE(asks([] {}));
    // Nor are the same bytes written again, by a copy say.
    EXPECT_FALSE(asks([&] { ASSERT_TRUE(writeWholeFile(path, readWholeFile(path))); }));
    // A file that has gone holds nothing to keep.
    EXPECT_FALSE(asks([&] { ASSERT_TRUE(QFile::remove(path)); }));
    EXPECT_TRUE(QFile::exists(path));
    // Other bytes of the same length are a change.
    EXPECT_TRUE(asks([&] {
        QByteArray bytes = readWholeFile(path);
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
        ASSERT_TRUE(writeWholeFile(path, bytes));
    }));
}

// Save As onto the window's own file asks as Save does; onto the file of
// another window it is refused, or two windows would show one file; to
// another file the question follows the file now written.
TEST_F(PuzzleFilesTest, SaveAsOntoItsOwnFileOrAnotherWindowsFile)
{
    const QString p1 = writePuzzleFile("p1.GW4");
    const QString p2 = writePuzzleFile("p2.GW4");
    const QString fresh = QDir(puzzles).filePath("fresh.GW4");
    const QByteArray theirs = writePuzzle(TGrid(3, 3, QString()));
    create();
    TCWWin *first = open(p1);
    TCWWin *second = open(p2);
    ASSERT_TRUE(first && second);
    QString chosen;
    main->askSaveFileName = [&](QWidget *, const QString &) { return chosen; };
    first->Grid->Modified = true;

    // p2 named through "..": it is refused all the same, and the message quotes the name as it was
    // chosen.
    chosen = QDir(puzzles).filePath("../puzzles/p2.GW4");
    {
        const QByteArray before = readWholeFile(p2);
        ScopedMessageAnswers answers;
        EXPECT_FALSE(first->Saveas1Click());
        EXPECT_EQ(answers.texts(),
                  QStringList { chosen
                                + " is open in another window.\r\nSave under another name, or "
                                  "close that window first." });
        EXPECT_EQ(answers.requests().value(0).caption, "Save As");
        EXPECT_EQ(readWholeFile(p2), before);
        EXPECT_EQ(first->Grid->FileName, p1);
        EXPECT_TRUE(first->Grid->Modified);
    }

    // p1 changed on disk; Save As onto the window's own file asks as Save does.
    ASSERT_TRUE(writeWholeFile(p1, theirs));
    chosen = p1;
    {
        ScopedMessageAnswers answers({ QMessageBox::Cancel });
        EXPECT_FALSE(first->Saveas1Click());
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts()[0].startsWith(p1 + " has changed on disk"));
        EXPECT_EQ(readWholeFile(p1), theirs);
    }

    // A new file: nothing to ask, and the window takes the new name.
    chosen = fresh;
    {
        ScopedMessageAnswers answers;
        EXPECT_TRUE(first->Saveas1Click());
        EXPECT_TRUE(answers.requests().isEmpty());
        EXPECT_EQ(first->Grid->FileName, fresh);
    }
    // The old file is none of this window's business now; the new one is.
    first->Grid->Modified = true;
    {
        ScopedMessageAnswers answers;
        EXPECT_TRUE(first->FileSaveClick());
        EXPECT_TRUE(answers.requests().isEmpty());
    }
    // Now fresh.GW4 itself changes on disk, and the next save asks.
    ASSERT_TRUE(writeWholeFile(fresh, theirs));
    first->Grid->Modified = true;
    {
        ScopedMessageAnswers answers({ QMessageBox::Cancel });
        EXPECT_FALSE(first->FileSaveClick());
        EXPECT_EQ(answers.requests().size(), 1);
    }
    first->Grid->Modified = false;
}

// Only "Untitled" exactly, optionally followed by digits, counts as never saved; a lower-case
// name, a longer name or any path does not.
TEST(NeverSavedName, OnlyTheNamesNewPuzzlesAreGiven)
{
    const struct
    {
        const char *name;
        bool neverSaved;
    } cases[] = {
        { "Untitled", true },
        { "Untitled2", true },
        { "Untitled17", true },
        { "untitled", false },
        { "Untitled draft", false },
        { "/home/u/Untitled Folder/a.GW4", false },
        { "/home/u/puzzles/Untitled.GW4", false },
        { "/home/u/puzzles/Untitled2", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(isNeverSavedName(QString::fromUtf8(c.name)), c.neverSaved) << c.name;
}

TEST_F(PuzzleFilesTest, SaveAsTemplateReplacesANameTypedInAnotherCase)
{
    const QString oldFile = writeTemplate("Default");
    const QString path = writePuzzleFile("source.GW4");
    create();
    TCWWin *window = open(path);
    window->Grid->Modified = true;
    QStringList offered;
    // Records the names offered and answers with "Default" typed in capitals.
    main->askTemplateName = [&](QWidget *, const QStringList &names) {
        offered = names;
        return QStringLiteral("DEFAULT");
    };

    {
        // The typed name matches "Default" in another case, so the user is asked; No keeps the
        // template as it was.
        ScopedMessageAnswers answers({ QMessageBox::No });
        window->Saveastemplate1Click();
        EXPECT_EQ(answers.texts(),
                  QStringList { "Are you sure you want to replace DEFAULT with this file?" });
        EXPECT_EQ(answers.requests().value(0).caption, "Save Template");
        EXPECT_EQ(main->Templates.names(), QStringList { "Default" });
    }
    EXPECT_EQ(offered, QStringList { "Default" });

    ScopedMessageAnswers answers({ QMessageBox::Yes });
    window->Saveastemplate1Click();
    // Yes replaces the template, which now takes the name as typed, with the puzzle's 5 columns.
    EXPECT_EQ(main->Templates.names(), QStringList { "DEFAULT" });
    const QString newFile = QDir(templates).filePath("DEFAULT.CTM");
    EXPECT_EQ(main->Templates.at(0)->FileName, newFile);
    EXPECT_EQ(readPuzzle(readWholeFile(newFile))->Cols, 5);
    // Where the file system ignores case the two paths are one file, so the old name cannot be
    // checked as gone.
    if (newFile != oldFile) {
        EXPECT_FALSE(QFile::exists(oldFile));
    }
    // The puzzle's own file was not saved: name, caption and mark stay.
    EXPECT_EQ(window->Grid->FileName, path);
    EXPECT_EQ(window->windowTitle(), "source");
    EXPECT_TRUE(window->Grid->Modified);

    // Found again at the next start under the name as typed.
    window->Grid->Modified = false;
    // After a new start the template is found under the name as typed.
    main.reset();
    create();
    EXPECT_EQ(main->Templates.names(), QStringList { "DEFAULT" });
}

TEST_F(PuzzleFilesTest, TemplateNamesThatAreNoPlainFileNameAreRefused)
{
    const QString path = writePuzzleFile("source.GW4");
    create();
    TCWWin *window = open(path);
    // Path parts, separators, "..", wildcard and drive-like characters, and blanks alone are all
    // refused.
    const char *names[]
        = { "../outside", "sub/name", "back\\slash", "..", "what?", "a:b", "star*", "  " };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        main->askTemplateName
            = [&](QWidget *, const QStringList &) { return QString::fromLatin1(name); };
        ScopedMessageAnswers answers;
        // Each is refused with one critical box, and no template is made.
        window->Saveastemplate1Click();
        ASSERT_EQ(answers.requests().size(), 1);
        EXPECT_EQ(answers.requests()[0].caption, "Save Template");
        EXPECT_EQ(answers.requests()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(main->Templates.isEmpty());
    }
    EXPECT_TRUE(QDir(templates).isEmpty());
    // No file is made outside the template folder either.
    EXPECT_FALSE(QFile::exists(home.file("outside.CTM")));
    // Spaces, digits, brackets and accented letters are all allowed.
    for (const char *good : { "My template", "15x15 (blocked)", "Année" })
        EXPECT_TRUE(IsValidTemplateName(QString::fromUtf8(good))) << good;
}

TEST_F(PuzzleFilesTest, TemplateListSortsAndFindsIgnoringCase)
{
    writeTemplate("beta");
    writeTemplate("Alpha");
    // A lower-case extension is listed as well; the .txt file is not.
    ASSERT_TRUE(
        writeWholeFile(QDir(templates).filePath("gamma.ctm"), writePuzzle(TGrid(9, 7, QString()))));
    ASSERT_TRUE(writeWholeFile(QDir(templates).filePath("notes.txt"), "x"));
    create();
    // Sorted ignoring case, with extensions dropped.
    EXPECT_EQ(main->Templates.names(), (QStringList { "Alpha", "beta", "gamma" }));
    EXPECT_EQ(main->Templates.indexOf("ALPHA"), 0);
    EXPECT_EQ(main->Templates.indexOf("delta"), -1);
    QSize size;
    // The default size is the template grid's own: 9 x 7.
    ASSERT_TRUE(main->Templates.find("Gamma")->GetDefSizes(size));
    EXPECT_EQ(size, QSize(9, 7));
    // A missing file gives false and leaves size as it was.
    EXPECT_FALSE(TTemplate(home.file("none.CTM")).GetDefSizes(size));
    EXPECT_EQ(size, QSize(9, 7));
}

TEST_F(PuzzleFilesTest, NewDialogListsTemplatesAndDeletesThem)
{
    writeTemplate("Big", 21, 19);
    writeTemplate("Default");
    writeTemplate("Small", 9, 9);
    create();
    // The dialog lists the main window's templates and deletes them through it.
    TNewDialog dialog(main->Templates, *main);
    struct
    {
        QListWidget *TemplateList;
        QSpinBox *WidthEdit, *HeightEdit;
    } ui { dialog.findChild<QListWidget *>("TemplateList"),
           dialog.findChild<QSpinBox *>("WidthEdit"), dialog.findChild<QSpinBox *>("HeightEdit") };
    EXPECT_EQ(ui.TemplateList->count(), 3);
    // The default template is selected at first, with its size of 15.
    EXPECT_EQ(ui.TemplateList->currentItem()->text(), "Default");
    EXPECT_EQ(ui.WidthEdit->value(), 15);
    EXPECT_EQ(ui.WidthEdit->minimum(), 3);
    EXPECT_EQ(ui.HeightEdit->maximum(), 100);

    // Selecting Big shows its own 21 x 19.
    ui.TemplateList->setCurrentRow(0);
    EXPECT_EQ(ui.WidthEdit->value(), 21);
    EXPECT_EQ(ui.HeightEdit->value(), 19);

    {
        ScopedMessageAnswers answers({ QMessageBox::No });
        // No keeps Small and its file.
        dialog.DeleteTemplate(2);
        EXPECT_EQ(answers.texts(), QStringList { "Are you sure you want to delete Small?" });
        EXPECT_EQ(main->Templates.size(), 3);
    }
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        // Yes deletes Small and its file, and the selection moves to Default, now at row 1.
        dialog.DeleteTemplate(2);
        EXPECT_EQ(main->Templates.names(), (QStringList { "Big", "Default" }));
        EXPECT_FALSE(QFile::exists(QDir(templates).filePath("Small.CTM")));
        EXPECT_EQ(ui.TemplateList->currentRow(), 1);
    }
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        dialog.DeleteTemplate(0);
    }
    // The last template is never deleted.
    ScopedMessageAnswers answers({ QMessageBox::Yes });
    // Only Default is left; deleting it shows no box and does nothing.
    dialog.DeleteTemplate(0);
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(main->Templates.names(), QStringList { "Default" });
}

// On a file system that tells letter case apart, two templates may differ
// only in case; each command must act on the one it was given.
TEST_F(PuzzleFilesTest, TemplatesDifferingOnlyInCaseStayApart)
{
    // Two templates whose names differ only in case, each with its own size.
    const QString upper = writeTemplate("Grid", 9, 9);
    const QString lower = writeTemplate("grid", 11, 11);
    writeTemplate("Default");
    create();
    ASSERT_EQ(main->Templates.size(), 3);
    EXPECT_EQ(main->Templates.find("grid")->FileName, lower);
    EXPECT_EQ(main->Templates.find("Grid")->FileName, upper);

    // Replacing "grid" leaves "Grid" alone.
    const QString path = writePuzzleFile("source.GW4");
    TCWWin *window = open(path);
    // The template save names "grid" in lower case.
    main->askTemplateName = [](QWidget *, const QStringList &) { return QStringLiteral("grid"); };
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        window->Saveastemplate1Click();
    }
    ASSERT_TRUE(QFile::exists(upper));
    EXPECT_EQ(readPuzzle(readWholeFile(upper))->Cols, 9);
    EXPECT_EQ(readPuzzle(readWholeFile(lower))->Cols, 5);
    // Sorted here so the comparison does not depend on the list's own order.
    QStringList names = main->Templates.names();
    names.sort();
    EXPECT_EQ(names, (QStringList { "Default", "Grid", "grid" }));

    // Deleting the row of "grid" deletes that template's file.
    TNewDialog dialog(main->Templates, *main);
    auto *list = dialog.findChild<QListWidget *>("TemplateList");
    // The row of "grid" exactly, not of "Grid".
    const auto rows = list->findItems("grid", Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_EQ(rows.size(), 1);
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        dialog.DeleteTemplate(list->row(rows[0]));
    }
    EXPECT_FALSE(QFile::exists(lower));
    EXPECT_TRUE(QFile::exists(upper));
    EXPECT_EQ(main->Templates.find("Grid")->FileName, upper);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    // The dialog's rows follow the template list after the delete.
    EXPECT_EQ(shown, main->Templates.names());

    // Files that differ only in the case of their extension give one name
    // twice; the row deleted is the one whose file goes.
    const QString twin = QDir(templates).filePath("Grid.ctm");
    ASSERT_TRUE(writeWholeFile(twin, readWholeFile(upper)));
    window->Grid->Modified = false;
    main.reset();
    create();
    TNewDialog again(main->Templates, *main);
    int last = -1;
    // Finds the last row named "Grid"; the one before it is the twin.
    for (int row = 0; row < main->Templates.size(); ++row) {
        if (main->Templates.name(row) == "Grid")
            last = row;
    }
    ASSERT_GE(last, 1);
    ASSERT_EQ(main->Templates.name(last - 1), "Grid");
    const QString deleted = main->Templates.at(last)->FileName;
    const QString kept = main->Templates.at(last - 1)->FileName;
    {
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        // Deleting the last of the two removes that row's file and keeps the other's.
        again.DeleteTemplate(last);
    }
    EXPECT_FALSE(QFile::exists(deleted));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(main->Templates.find("Grid")->FileName, kept);
}

TEST_F(PuzzleFilesTest, TemplateDialogNeedsAName)
{
    TTemplateDi dialog;
    auto *name = dialog.findChild<QComboBox *>("TemName");
    auto *ok = dialog.findChild<QPushButton *>("OKBtn");
    dialog.setNames({ "Default", "Small" });
    EXPECT_EQ(name->count(), 2);
    // OK is enabled only while the name box holds text.
    EXPECT_FALSE(ok->isEnabled());
    name->setEditText("Mine");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.typedName(), "Mine");
    name->setEditText(QString());
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(PuzzleFilesTest, FileDialogsMatchExtensionsInEitherCase)
{
    QComboBox *combo = nullptr;
    // The combo lists "Itself" first, then the templates.
    std::unique_ptr<QFileDialog> open(makeOpenDialog(nullptr, { "Default", "Small" }, combo));
    EXPECT_EQ(open->windowTitle(), "Open Crossword File");
    ASSERT_NE(combo, nullptr);
    QStringList choices;
    for (int i = 0; i < combo->count(); ++i)
        choices << combo->itemText(i);
    EXPECT_EQ(choices, (QStringList { "Itself", "Default", "Small" }));
    EXPECT_EQ(open->nameFilters().size(), 3);

    std::unique_ptr<QFileDialog> save(makeSaveDialog(nullptr, QString()));
    EXPECT_EQ(save->windowTitle(), "Save As");
    EXPECT_EQ(save->defaultSuffix(), "GW4");

    const struct
    {
        QFileDialog *dialog;
        int filter;
        const char *matches[3];
        const char *misses;
    } cases[] = {
        { open.get(), 0, { "a.GW4", "a.gw4", "a.Gw4" }, "a.GW5" },
        { open.get(), 1, { "a.CWD", "a.cwd", "a.cWd" }, "a.GW4" },
        { open.get(), 2, { "a.BAK", "a.bak", "a.Bak" }, "a.BAKX" },
        { save.get(), 0, { "a.GW4", "a.gw4", "a.gW4" }, "a.CWD" },
    };
    for (const auto &c : cases) {
        const QString filter = c.dialog->nameFilters().value(c.filter);
        SCOPED_TRACE(filter.toStdString());
        // The wildcard between the filter's parentheses becomes an anchored regular expression,
        // which is case-sensitive, so the pattern itself must cover both cases; a.BAKX misses
        // because of the anchoring.
        const QString pattern = filter.section('(', 1).chopped(1);
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        for (const char *name : c.matches)
            EXPECT_TRUE(re.match(name).hasMatch()) << name;
        EXPECT_FALSE(re.match(c.misses).hasMatch());
    }
}

TEST_F(PuzzleFilesTest, ReaderSetsTheBlockTypeWithItsMouseActions)
{
    const QString path
        = writePuzzleFile("clueblocks.GW4", [](TGrid &g) { g.SetDefaultBlockType(btClueBlock); });
    create();
    TCWWin *window = open(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Grid->DefaultBlockType, btClueBlock);
    // The reader sets the default block type, and with it the mouse actions that go with it.
    EXPECT_TRUE(window->Grid->PrimaryAction == &TGrid::MakeClueSquare);
    EXPECT_TRUE(window->Grid->SecondaryAction == &TGrid::MakeBlock);
}

TEST_F(PuzzleFilesTest, ShippedDefaultTemplateComesOnFirstUseAndMakesTheStartPuzzle)
{
    // The real template folder: the user data folder, as after installing.
    SettingsKey(SettingsKeyPath).deleteValue("Template Dir");
    // Built without create(); with no template folder set, it uses its own folder, where
    // Default.CTM must be copied.
    main = std::make_unique<TMain>();
    const QString copy = QDir(main->ProgramDir).filePath("Default.CTM");
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(main->Templates.names(), QStringList { "Default" });
    QSize size;
    ASSERT_TRUE(main->Templates.at(0)->GetDefSizes(size));
    EXPECT_EQ(size, QSize(15, 15));
    // An empty command line, so start-up makes one puzzle from the default template.
    main->CommandLine = {};
    main->WMAfterCreate();
    ASSERT_EQ(main->PuzzleWindows().size(), 1);
    const TGrid &grid = *main->PuzzleWindows()[0]->Grid;
    EXPECT_EQ(grid.FileName, "Untitled");
    // The frame, hidden while the puzzle was named, shows its name too.
    EXPECT_TRUE(main->windowTitle().endsWith("[Untitled]")) << main->windowTitle().toStdString();
    EXPECT_EQ(grid.Alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Autofill on a new puzzle finds the shipped word list.
    EXPECT_EQ(grid.FillBaseList, "Default");
    EXPECT_GT(grid.CellSize, 0);
    // Clue lists, links and Clue properties need the headings and letters.
    EXPECT_EQ(grid.AcrossHeading, "Across");
    EXPECT_EQ(grid.DownHeading, "Down");
    EXPECT_EQ(grid.AcrossLetter, 'A');
    EXPECT_EQ(grid.DownLetter, 'D');
    EXPECT_FALSE(grid.LinkedClueText.isEmpty());
}

} // namespace

namespace {

// "Show information on Open": the opened puzzle's Information dialog comes
// up once it is shown, and only then.
TEST_F(PuzzleFilesTest, InformationOnOpen)
{
    const QString path = writePuzzleFile("info.GW4", [](TGrid &g) { g.Title = "Shown"; });
    create();
    for (const bool infoOnOpen : { false, true }) {
        SCOPED_TRACE(infoOnOpen);
        main->InfoOnOpen = infoOnOpen;
        QStringList titles;
        // The hook records the Title field and checks that the puzzle window is already shown when
        // the dialog comes up.
        TCWWin::execPuzzleDialog = [&](QDialog &dialog) {
            titles << dialog.findChild<QLineEdit *>("Title")->text();
            EXPECT_TRUE(main->ActivePuzzle() && main->ActivePuzzle()->isVisible());
            return int(QDialog::Rejected);
        };
        main->openPuzzle(path);
        // Cleared so later opens show no dialog.
        TCWWin::execPuzzleDialog = nullptr;
        EXPECT_EQ(titles, infoOnOpen ? QStringList { "Shown" } : QStringList());
        // Closed, then flushed, so the next pass starts with no window.
        main->ActivePuzzle()->subWindow()->close();
        flush();
    }
}

} // namespace

namespace {

// Opened (with its information shown and answered OK), maximised, closed:
// nothing changed, so nothing is asked.
TEST_F(PuzzleFilesTest, PuzzleOnlyOpenedAndMaximisedAsksNothingOnClosing)
{
    const QString path = writePuzzleFile("seen.GW4", [](TGrid &g) { g.Title = "Seen"; });
    create();
    main->InfoOnOpen = true;
    int shown = 0;
    // Accepting the dialog must not mark the puzzle as changed.
    TCWWin::execPuzzleDialog = [&](QDialog &) {
        ++shown;
        return int(QDialog::Accepted);
    };
    const struct
    {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        { "Open", [&] { main->openPuzzle(path); } },
        { "recent file",
          [&] {
              main->AddRecentFile(path);
              main->ReopenFile(0);
          } },
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        shown = 0;
        w.open();
        EXPECT_EQ(shown, 1);
        TCWWin *window = main->ActivePuzzle();
        ASSERT_TRUE(window);
        // Maximising the window and the frame, then running the events, must not set the modified
        // mark either.
        window->subWindow()->showMaximized();
        main->showMaximized();
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->Grid->Modified);
        ScopedMessageAnswers answers;
        EXPECT_TRUE(window->subWindow()->close());
        EXPECT_TRUE(answers.requests().isEmpty());
        flush();
        // The frame is restored for the next way.
        main->showNormal();
    }
    TCWWin::execPuzzleDialog = nullptr;
}

} // namespace

namespace {

// Reading a puzzle hides the Find Words and Find Anagrams windows; a file
// refused by its header leaves them open.
TEST_F(PuzzleFilesTest, ReadingAPuzzleHidesTheFinders)
{
    const QString good = writePuzzleFile("good.GW4");
    const QString bad = QDir(puzzles).filePath("bad.GW4");
    ASSERT_TRUE(writeWholeFile(bad, QByteArray("not a puzzle at all")));
    writeTemplate("Plain");
    create();
    // Makes the Find Words and Find Anagrams windows, which are shown before each way.
    main->createStartupForms();
    const struct
    {
        const char *way;
        std::function<void()> open;
        bool hidden;
    } ways[] = {
        { "Open", [&] { main->openPuzzle(good); }, true },
        { "New", [&] { main->newFromTemplate(0, 15, 15, false); }, true },
        { "not a puzzle",
          [&] {
              ScopedMessageAnswers answers({ QMessageBox::Ok });
              // Run inside the command boundary, so the refusal ends there and not in the test; Ok
              // answers its box.
              platform::runCommand(main.get(), [&] { main->openPuzzle(bad); });
          },
          false },
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        const QList<QWidget *> finders = { main->findWordDi1(), main->anagDi() };
        for (QWidget *finder : finders)
            finder->show();
        w.open();
        // Reading a puzzle or making one hides both finders; a refused file leaves them shown.
        for (QWidget *finder : finders)
            EXPECT_EQ(finder->isVisible(), !w.hidden) << finder->windowTitle().toStdString();
        for (QWidget *finder : finders)
            finder->hide();
    }
}

} // namespace
