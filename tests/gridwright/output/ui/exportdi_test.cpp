#include "gridwright/core/gridfixture.h"
#include "testutil.h"

#include "gridwright/output/ui/exportdi.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QRadioButton>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Answers the save dialog that the next modal loop opens with a file name,
// or cancels it; records the name it proposed.
void answerSaveDialog(const QString &fileName, QString *proposed)
{
    QTimer::singleShot(0, qApp, [fileName, proposed] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (proposed && !dialog->selectedFiles().isEmpty())
            *proposed = QFileInfo(dialog->selectedFiles().first()).fileName();
        if (fileName.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(fileName);
            static_cast<QDialog *>(dialog)->accept();
        }
    });
}

std::unique_ptr<TGrid> codewordPuzzle()
{
    auto grid = gridFromRows({ "CAB", "A#A", "BAD" });
    grid->Numbering = nmByLetter;
    grid->Alphabet = "ABCD";
    grid->CodeTable = "DCBA";
    return grid;
}

TEST(TExportDi, CodeGridChoicesOnlyForCodewordPuzzles)
{
    auto plain = gridFromRows({ "AB", "CD" });
    TExportDi forPlain(*plain, "/tmp/PLAIN");
    EXPECT_FALSE(forPlain.findChild<QRadioButton *>("PictCodeGrid")->isVisibleTo(&forPlain));
    EXPECT_EQ(forPlain.windowTitle(), "Export crossword");

    auto codeword = codewordPuzzle();
    TExportDi forCodeword(*codeword, "/tmp/CODE");
    EXPECT_TRUE(forCodeword.findChild<QRadioButton *>("PictCodeGrid")->isVisibleTo(&forCodeword));
    forCodeword.findChild<QRadioButton *>("PictCodeSolution")->setChecked(true);
    forCodeword.findChild<QRadioButton *>("Mono")->setChecked(true);
    EXPECT_EQ(forCodeword.pictureItem(), TPictureItem::CodeSolution);
    EXPECT_EQ(forCodeword.pictureFormat(), TPictureFormat::MonochromeBitmap);
}

TEST(TExportDi, ExportWritesThePictureUnderTheChosenName)
{
    TempHome home;
    auto grid = codewordPuzzle();
    TExportDi dialog(*grid, home.file("CODE"));

    QString proposed;
    answerSaveDialog(home.file("key.wmf"), &proposed);
    dialog.findChild<QRadioButton *>("PictCodeGrid")->setChecked(true);
    dialog.ExportPict();
    EXPECT_EQ(proposed, "CODE.WMF");
    EXPECT_EQ(readWholeFile(home.file("key.wmf")),
              PictureFile(*grid, TPictureItem::CodeGrid, TPictureFormat::Metafile));
    EXPECT_EQ(dialog.initialDir(), home.path());

    dialog.findChild<QRadioButton *>("PictSolution")->setChecked(true);
    dialog.findChild<QRadioButton *>("Bitmap")->setChecked(true);
    answerSaveDialog(home.file("solution.bmp"), &proposed);
    dialog.ExportPict();
    EXPECT_EQ(proposed, "CODE.BMP");
    const QByteArray bmp = readWholeFile(home.file("solution.bmp"));
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(bmp.constData() + 28), 24);

    // Cancel writes nothing.
    answerSaveDialog(QString(), nullptr);
    dialog.ExportPict();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 2);
}

TEST(TExportDi, CopyPutsThePictureOnTheClipboard)
{
    auto grid = codewordPuzzle();
    TExportDi dialog(*grid, "/tmp/CODE");
    QApplication::clipboard()->clear();
    dialog.DoPictCopy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(data->data(MetafileMimeType),
              PictureFile(*grid, TPictureItem::Puzzle, TPictureFormat::Metafile));

    dialog.findChild<QRadioButton *>("PictNumbered")->setChecked(true);
    dialog.findChild<QRadioButton *>("Bitmap")->setChecked(true);
    dialog.DoPictCopy();
    data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_FALSE(data->hasFormat(MetafileMimeType));
}

} // namespace
