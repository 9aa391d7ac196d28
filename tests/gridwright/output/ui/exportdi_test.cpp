/*
 * Drives the export dialog TExportDi through child widgets found by object name and through its
 * public slots, then checks what lands in files and on the clipboard against what PictureFile,
 * BuildRtf and BuildPlainText build for the same grid and options. Save dialogs are answered by
 * answerSaveDialog, which has to be queued before the call that opens one, since its zero-delay
 * timer only fires once that dialog's modal loop is running. Message boxes are collected by
 * platform::ScopedMessageAnswers and checked afterwards. File tests write under a TempHome's
 * folder, so both the files and the folder the dialog remembers can be checked.
 */
#include "gridwright/core/gridfixture.h"
#include "testutil.h"

#include "gridwright/core/clue.h"
#include "gridwright/output/cluelistrtf.h"
#include "gridwright/output/ui/exportdi.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the save dialog that the next modal loop opens with a file name,
// or cancels it; records the name it proposed.
void answerSaveDialog(const QString &fileName, QString *proposed)
{
    // The zero-delay timer fires in the next event loop, which is the modal loop of the file
    // dialog that the following export call opens; if no file dialog is modal by then, the
    // assertion fails the test.
    QTimer::singleShot(0, qApp, [fileName, proposed] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The selection is read before selectFile replaces it, so this is the name the export
        // proposed, such as "CODE.WMF" for the base name CODE.
        if (proposed && !dialog->selectedFiles().isEmpty())
            *proposed = QFileInfo(dialog->selectedFiles().first()).fileName();
        // An empty name stands for pressing Cancel.
        if (fileName.isEmpty()) {
            dialog->reject();
        } else {
            // Yes to replacing a file that exists.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(fileName);
            // Called through QDialog, where accept is public; the call is virtual, so the file
            // dialog's own accept still runs and takes the selected name.
            static_cast<QDialog *>(dialog)->accept();
        }
    });
}

TEST(TExportDi, CodeGridChoicesOnlyForCodewordPuzzles)
{
    // A plain grid, to contrast with the codeword grid below.
    auto plain = gridFromRows({ "AB", "CD" });
    TExportDi forPlain(*plain, "/tmp/PLAIN");
    // The choices are on the picture tab.
    forPlain.findChild<QTabWidget *>("Pages")->setCurrentWidget(
        forPlain.findChild<QWidget *>("PictureTab"));
    // isVisibleTo only holds for widgets on the current tab page, which is why the picture tab is
    // made current first; the dialog itself is never shown here.
    ASSERT_TRUE(forPlain.findChild<QRadioButton *>("PictPuzzle")->isVisibleTo(&forPlain));
    EXPECT_FALSE(forPlain.findChild<QRadioButton *>("PictCodeGrid")->isVisibleTo(&forPlain));
    EXPECT_EQ(forPlain.windowTitle(), "Export crossword");

    auto codeword = codewordGrid();
    TExportDi forCodeword(*codeword, "/tmp/CODE");
    forCodeword.findChild<QTabWidget *>("Pages")->setCurrentWidget(
        forCodeword.findChild<QWidget *>("PictureTab"));
    EXPECT_TRUE(forCodeword.findChild<QRadioButton *>("PictCodeGrid")->isVisibleTo(&forCodeword));
    // Each radio button maps to one enum value: PictCodeSolution to CodeSolution and Mono to
    // MonochromeBitmap.
    forCodeword.findChild<QRadioButton *>("PictCodeSolution")->setChecked(true);
    forCodeword.findChild<QRadioButton *>("Mono")->setChecked(true);
    EXPECT_EQ(forCodeword.pictureItem(), TPictureItem::CodeSolution);
    EXPECT_EQ(forCodeword.pictureFormat(), TPictureFormat::MonochromeBitmap);
}

TEST(TExportDi, ExportWritesThePictureUnderTheChosenName)
{
    TempHome home;
    auto grid = codewordGrid();
    TExportDi dialog(*grid, home.file("CODE"));

    QString proposed;
    answerSaveDialog(home.file("key.wmf"), &proposed);
    dialog.findChild<QRadioButton *>("PictCodeGrid")->setChecked(true);
    dialog.ExportPict();
    // The proposal is the base name the dialog was given plus the upper-case extension of the
    // format, here the default Metafile.
    EXPECT_EQ(proposed, "CODE.WMF");
    // The file must hold exactly what PictureFile builds for the same item and format.
    EXPECT_EQ(readWholeFile(home.file("key.wmf")),
              PictureFile(*grid, TPictureItem::CodeGrid, TPictureFormat::Metafile));
    // After a save, the starting folder becomes the folder of the file just written.
    EXPECT_EQ(dialog.initialDir(), home.path());

    dialog.findChild<QRadioButton *>("PictSolution")->setChecked(true);
    dialog.findChild<QRadioButton *>("Bitmap")->setChecked(true);
    answerSaveDialog(home.file("solution.bmp"), &proposed);
    dialog.ExportPict();
    EXPECT_EQ(proposed, "CODE.BMP");
    const QByteArray bmp = readWholeFile(home.file("solution.bmp"));
    EXPECT_EQ(bmp.left(2), "BM");
    // In a BMP header the 16-bit field at byte 28 is the bits per pixel, 24 for the colour Bitmap
    // choice.
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(bmp.constData() + 28), 24);

    // Cancel writes nothing.
    answerSaveDialog(QString(), nullptr);
    dialog.ExportPict();
    // The two files come from the two exports above; the cancelled one adds none.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 2);
}

TEST(TExportDi, CopyPutsThePictureOnTheClipboard)
{
    auto grid = codewordGrid();
    TExportDi dialog(*grid, "/tmp/CODE");
    // Cleared first, so that data from an earlier test cannot make the checks pass.
    QApplication::clipboard()->clear();
    dialog.DoPictCopy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    // With the defaults, Puzzle as a Metafile, the clipboard carries an image and also the
    // metafile bytes under their own format.
    EXPECT_EQ(data->data(MetafileMimeType),
              PictureFile(*grid, TPictureItem::Puzzle, TPictureFormat::Metafile));

    dialog.findChild<QRadioButton *>("PictNumbered")->setChecked(true);
    dialog.findChild<QRadioButton *>("Bitmap")->setChecked(true);
    dialog.DoPictCopy();
    data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    // A bitmap copy carries only the image and no metafile data.
    EXPECT_FALSE(data->hasFormat(MetafileMimeType));
}

// The picture formats as a user meets them: one of the three is chosen at
// any time, whichever is clicked, and the file written is of that one.
TEST(TExportDi, PictureFormatsAreOneChoiceAndTheFileFollowsIt)
{
    TempHome home;
    auto grid = gridFromRows({ "AB", "CD" });
    TExportDi dialog(*grid, home.file("GRID"));
    dialog.findChild<QTabWidget *>("Pages")->setCurrentWidget(
        dialog.findChild<QWidget *>("PictureTab"));
    // Real mouse clicks need the window to be shown and exposed.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList names = { "Metafile", "Bitmap", "Mono" };
    const auto checked = [&] {
        QStringList on;
        for (const QString &name : names) {
            if (dialog.findChild<QRadioButton *>(name)->isChecked())
                on << name;
        }
        return on;
    };
    // On the round box, where a user clicks.
    const auto click = [&](const QString &name) {
        auto *button = dialog.findChild<QRadioButton *>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    };
    EXPECT_EQ(checked(), QStringList { "Metafile" });
    // Repeated names check that clicking the chosen button again keeps it chosen rather than
    // turning it off.
    const QStringList clicks = { "Bitmap", "Mono", "Mono", "Metafile", "Bitmap", "Bitmap" };
    for (const QString &name : clicks) {
        SCOPED_TRACE(name.toStdString());
        click(name);
        EXPECT_EQ(checked(), QStringList { name });
        // What to export stays as it was.
        EXPECT_TRUE(dialog.findChild<QRadioButton *>("PictPuzzle")->isChecked());
    }
    click("PictSolution");
    // Picking what to export leaves the format from the last click in place.
    EXPECT_EQ(checked(), QStringList { "Bitmap" });
    EXPECT_EQ(dialog.pictureItem(), TPictureItem::Solution);

    const struct
    {
        const char *button;
        const char *file;
        TPictureFormat format;
        int bitsPerPixel; // 0: a placeable metafile
    } cases[] = {
        { "Mono", "mono.bmp", TPictureFormat::MonochromeBitmap, 1 },
        { "Bitmap", "colour.bmp", TPictureFormat::Bitmap, 24 },
        { "Metafile", "picture.wmf", TPictureFormat::Metafile, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        EXPECT_EQ(dialog.pictureFormat(), c.format);
        answerSaveDialog(home.file(c.file), nullptr);
        auto *exportButton = dialog.findChild<QPushButton *>("PictExportBtn");
        QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
        const QByteArray bytes = readWholeFile(home.file(c.file));
        // At least 30 bytes, so the 16-bit read at byte 28 stays inside the file.
        ASSERT_GE(bytes.size(), 30);
        if (c.bitsPerPixel == 0) {
            // A metafile is recognised by the fixed 32-bit little-endian value its first four
            // bytes must hold.
            EXPECT_EQ(qFromLittleEndian<std::uint32_t>(bytes.constData()), 0x9AC6CDD7u);
        } else {
            EXPECT_EQ(bytes.left(2), "BM");
            EXPECT_EQ(qFromLittleEndian<std::uint16_t>(bytes.constData() + 28), c.bitsPerPixel);
        }
    }
}

std::unique_ptr<TGrid> cluedPuzzle()
{
    auto grid = gridFromRows({ "CAT", "A#O", "BEE" });
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    // Only one clue gets text, with é written as the single byte \xE9; the other clues have none,
    // so the dialog's no-clue text stands in for them.
    setPlainClue(*grid, 1, 1, true, "Caf\xE9 pet");
    return grid;
}

TEST(TExportDi, CodewordBoxesChooseTheKeyGrids)
{
    auto grid = codewordGrid();
    TExportDi dialog(*grid, "/tmp/CODE");
    auto *clues = dialog.findChild<QCheckBox *>("Clues");
    auto *explanations = dialog.findChild<QCheckBox *>("Explanations");
    EXPECT_EQ(clues->text(), "Code &Grid");
    EXPECT_EQ(explanations->text(), "C&ode Solution");
    explanations->setChecked(true);
    // CodeGrid is true although only Explanations was ticked, so the Clues box starts out ticked;
    // for a codeword puzzle the two boxes set only the code options.
    const TRtfExportOptions options = dialog.rtfOptions();
    EXPECT_TRUE(options.CodeGrid);
    EXPECT_TRUE(options.CodeSolution);
    EXPECT_FALSE(options.Clues);
    EXPECT_FALSE(options.Explanations);
}

// Each file export proposes the base name with its extension, writes what
// the format builds and keeps the folder of the last file.
TEST(TExportDi, FileExportsWriteTheirFormats)
{
    TempHome home;
    auto grid = cluedPuzzle();
    TExportDi dialog(*grid, home.file("SEA"));
    // Replaces the default no-clue text, which is "No Clue" in the clipboard test below.
    dialog.setNoClueText("Nothing");
    QString proposed;

    dialog.findChild<QCheckBox *>("SquashPara")->setChecked(true);
    answerSaveDialog(home.file("sea.rtf"), &proposed);
    dialog.ExportRTF();
    EXPECT_EQ(proposed, "SEA.RTF");
    // Compared with BuildRtf given the dialog's own options, so the file matches the boxes
    // exactly; SquashPara becomes OnePara.
    EXPECT_EQ(readWholeFile(home.file("sea.rtf")), BuildRtf(*grid, dialog.rtfOptions(), "Nothing"));
    EXPECT_TRUE(dialog.rtfOptions().OnePara);

    answerSaveDialog(home.file("sea.txt"), &proposed);
    dialog.ExportText();
    EXPECT_EQ(proposed, "SEA.TXT");
    const QByteArray text = readWholeFile(home.file("sea.txt"));
    // Rows end in CRLF and the block square is written as '.'.
    EXPECT_TRUE(text.startsWith("CAT\r\nA.O\r\nBEE\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("1 Caf\xC3\xA9 pet\r\n")) << text.toStdString(); // UTF-8
    // Clue 3 has no text, so the no-clue text set above is printed.
    EXPECT_TRUE(text.contains("3 Nothing")) << text.toStdString();

    answerSaveDialog(home.file("applet.txt"), &proposed);
    // The applet export proposes the same .TXT name as the plain-text export.
    dialog.Button7Click();
    EXPECT_EQ(proposed, "SEA.TXT");
    const QByteArray applet = readWholeFile(home.file("applet.txt"));
    // The applet file keeps é as the single byte \xE9, unlike the UTF-8 plain-text file.
    EXPECT_TRUE(applet.contains("1|Caf\xE9 pet\r\n")) << applet.toStdString(); // its code page
}

// A puzzle the applet cannot show is refused before a name is asked for,
// with the refusal the export itself gives, and nothing is written.
TEST(TExportDi, JavaExportRefusesBeforeAskingForAName)
{
    TempHome home;
    const struct
    {
        const char *name;
        std::function<void(TGrid &)> spoil;
        const char *message;
    } cases[] = {
        { "formatted clue",
          [](TGrid &grid) { setPlainClue(grid, 1, 1, true, "{\\rtf1 Cat}").PlainText = false; },
          "Cannot export puzzle as clues contain formatted text not supported by the Java "
          "applet" },
        { "numbered in sequence", [](TGrid &grid) { grid.Numbering = nmSequential; },
          "Cannot save Sequentially numbered puzzles in this format" },
    };
    const QString applet = home.file("applet.txt");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = cluedPuzzle();
        // Each case spoils a fresh puzzle in one way the applet export refuses.
        c.spoil(*grid);
        TExportDi dialog(*grid, home.file("SEA"));
        bool asked = false;
        // Answers a save dialog, should one come, with a name.
        QObject answerer;
        QTimer::singleShot(0, &answerer, [&] {
            auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!files)
                return;
            asked = true;
            files->setOption(QFileDialog::DontConfirmOverwrite);
            files->selectFile(applet);
            static_cast<QDialog *>(files)->accept();
        });
        platform::ScopedMessageAnswers answers;
        dialog.findChild<QPushButton *>("JavaExportBtn")->click();
        // The refusal comes before any save dialog opens.
        EXPECT_FALSE(asked);
        // Exactly one message, carrying the export's own refusal text.
        ASSERT_EQ(answers.requests().size(), 1);
        EXPECT_EQ(answers.requests().first().text, c.message);
        EXPECT_FALSE(QFileInfo::exists(applet));
    }
}

TEST(TExportDi, BlockCharOnlyWithTheSolution)
{
    auto grid = cluedPuzzle();
    TExportDi dialog(*grid, "/tmp/SEA");
    auto *blockChar = dialog.findChild<QLineEdit *>("BlockChar");
    EXPECT_TRUE(blockChar->isEnabled());
    dialog.findChild<QCheckBox *>("TextSol")->setChecked(false);
    // BlockChar is enabled only while TextSol, the solution box, is ticked.
    EXPECT_FALSE(blockChar->isEnabled());
    blockChar->setText(QString());
    dialog.findChild<QLineEdit *>("ClueNum")->setText("TB");
    const TPlainTextOptions options = dialog.plainTextOptions();
    EXPECT_FALSE(options.Solution);
    // ClueNum is copied as typed into the plain-text options.
    EXPECT_EQ(options.ClueNum, "TB");
}

// A refused or failed plain-text export leaves the older file as it was
// and says why.
TEST(TExportDi, FailedTextExportKeepsTheOlderFile)
{
    TempHome home;
    const QString old = home.file("sea.txt");
    ASSERT_TRUE(writeWholeFile(old, "old"));
    auto grid = cluedPuzzle();
    TExportDi dialog(*grid, home.file("SEA"));

    // A bar on this square gives a grid that the plain-text export refuses, reporting it as a
    // critical Error.
    grid->SquareAt(2, 3)->TopBar = true;
    {
        platform::ScopedMessageAnswers answers;
        answerSaveDialog(old, nullptr);
        dialog.findChild<QPushButton *>("TextExportBtn")->click();
        ASSERT_EQ(answers.requests().size(), 1);
        EXPECT_EQ(answers.requests().first().caption, "Error");
        EXPECT_EQ(answers.requests().first().icon, QMessageBox::Critical);
    }
    EXPECT_EQ(readWholeFile(old), "old");

    grid->SquareAt(2, 3)->TopBar = false;
    {
        platform::ScopedMessageAnswers answers;
        answerSaveDialog(old, nullptr);
        // The limit holds only for this click, during which the export fails and one message is
        // shown.
        FileSizeLimit full(40);
        dialog.findChild<QPushButton *>("TextExportBtn")->click();
        EXPECT_EQ(answers.requests().size(), 1);
    }
    EXPECT_EQ(readWholeFile(old), "old");
    // The folder holds only the old file, so the failed write left nothing else beside it.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList({ "sea.txt" }));
}

TEST(TExportDi, CopiesPutRichAndPlainTextOnTheClipboard)
{
    auto grid = cluedPuzzle();
    TExportDi dialog(*grid, "/tmp/SEA");
    QApplication::clipboard()->clear();
    dialog.CopyClipClick();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Without setNoClueText, the copy uses "No Clue".
    EXPECT_EQ(data->data(RtfMimeType), BuildRtf(*grid, dialog.rtfOptions(), "No Clue"));
    // The rich text copy embeds the puzzle picture as a wmetafile8 pict group.
    EXPECT_TRUE(data->data(RtfMimeType).contains("{\\pict\\wmetafile8"));
    // The plain-text part of the copy holds é as a real character.
    EXPECT_TRUE(data->text().contains(QString::fromUtf8("Caf\u00e9 pet")))
        << data->text().toStdString();

    dialog.CopyText();
    EXPECT_EQ(QApplication::clipboard()->text(),
              BuildPlainText(*grid, dialog.plainTextOptions(), "No Clue"));
}

} // namespace
