/*
 * Tests the picture dialog's field limits, its refusal of an arrow inside the picture, and its
 * Delete button. It then tests the puzzle window: inserting a picture file, moving it with a right
 * click, deleting it with a double click, cancelling, and refusing icons and unreadable files. The
 * window's file chooser and dialog run are replaced by lambdas in chooseImageFile and
 * execPasteDialog, which stand for the user's choices. Results are read from the grid's Images,
 * its square types and the colours painted at square centres.
 */
#include "gridwright/app/cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/ui/pastedi.h"

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The screen size of a square, so a 52x26 picture covers two squares across and one down.
constexpr int CellSize = 26;

struct ImageWindow : TCWWin
{
    ImageWindow() : TCWWin(15, 15) { SetCellSize(CellSize); }
    QImage shown() const { return GridControl->grab().toImage(); }
};

QSpinBox *spin(QWidget &dialog, const char *name)
{
    return dialog.findChild<QSpinBox *>(QString::fromLatin1(name));
}

// Writes a solid-colour 52x26 PNG under the same name on every call and returns its path.
QString writePng(const QTemporaryDir &dir, QColor colour)
{
    QImage image(52, 26, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    image.save(path, "PNG");
    return path;
}

// The colour at the centre of a square with alpha masked off, for comparing with 0xRRGGBB. For
// (3,2) the point is x 65, y 39.
QRgb rgbAt(const QImage &image, int col, int row)
{
    return image.pixel((col - 1) * CellSize + CellSize / 2, (row - 1) * CellSize + CellSize / 2)
        & 0xFFFFFF;
}

// Sends the event synchronously, with the button also given as the held buttons.
void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// With left 10 and width 4, the arrow column runs 10..13. Moving left to 13 leaves 15-13+1=3
// columns, so the width is clamped from 4 to 3 and the arrow range becomes 13..15. A height of 4
// from row 7 gives an arrow row max of 10. Moving the top to 9 leaves 2 rows, so the height drops
// to 2 and the rows run 9..10.
TEST(PasteDialog, RulesOfTheFields)
{
    TPasteDi dialog;
    TImagePlacement p;
    p.LeftMax = 15;
    p.TopMax = 10;
    p.WidthMax = 6;
    p.HeightMax = 4;
    p.LeftSq = 10;
    p.TopSq = 7;
    p.WidthSq = 4;
    p.HeightSq = 2;
    p.GridX = 10;
    p.GridY = 7;
    p.PasteMode = pcCentre;
    dialog.setPlacement(p);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Paste image from clipboard"));
    EXPECT_EQ(dialog.placement().PasteMode, pcCentre);
    EXPECT_EQ(spin(dialog, "GridX")->minimum(), 10);
    EXPECT_EQ(spin(dialog, "GridX")->maximum(), 13);

    // Moving right leaves less room: the width shrinks with it.
    spin(dialog, "LeftSq")->setValue(13);
    EXPECT_EQ(spin(dialog, "WidthSq")->maximum(), 3);
    EXPECT_EQ(spin(dialog, "WidthSq")->value(), 3);
    EXPECT_EQ(spin(dialog, "GridX")->minimum(), 13);
    EXPECT_EQ(spin(dialog, "GridX")->maximum(), 15);
    spin(dialog, "HeightSq")->setValue(4);
    EXPECT_EQ(spin(dialog, "GridY")->maximum(), 10);
    spin(dialog, "TopSq")->setValue(9);
    EXPECT_EQ(spin(dialog, "HeightSq")->value(), 2);
    EXPECT_EQ(spin(dialog, "GridY")->minimum(), 9);
    EXPECT_EQ(spin(dialog, "GridY")->maximum(), 10);
}

// A 3x3 picture, with an arrow pointing right. The arrow at (2,2) is refused with one message and
// the dialog is not accepted; moving it to column 3 is accepted.
TEST(PasteDialog, AnArrowInsideThePictureIsRefused)
{
    TPasteDi dialog;
    TImagePlacement p;
    p.LeftMax = p.TopMax = p.WidthMax = p.HeightMax = 15;
    p.WidthSq = p.HeightSq = 3;
    dialog.setPlacement(p);
    dialog.findChild<QComboBox *>(QStringLiteral("ArrowType"))->setCurrentIndex(atRight);
    spin(dialog, "GridX")->setValue(2);
    spin(dialog, "GridY")->setValue(2);
    {
        platform::ScopedMessageAnswers answers({ QMessageBox::Ok });
        dialog.Button1Click();
        EXPECT_EQ(answers.texts(),
                  QStringList { QStringLiteral(
                      "The position selected for the arrow must be on the edge of the picture") });
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    spin(dialog, "GridX")->setValue(3);
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.placement().ArrowType, atRight);
}

// Delete is enabled only when editing a picture. It ends the dialog with its own result code,
// DeleteResult.
TEST(PasteDialog, DeleteOnlyWhileEditing)
{
    TPasteDi dialog;
    auto *deleteButton = dialog.findChild<QPushButton *>(QStringLiteral("DeleteButton"));
    dialog.setPurpose(TPasteDi::PastePicture);
    EXPECT_FALSE(deleteButton->isEnabled());
    dialog.setPurpose(TPasteDi::EditPicture);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Image properties"));
    EXPECT_TRUE(deleteButton->isEnabled());
    deleteButton->click();
    EXPECT_EQ(dialog.result(), TPasteDi::DeleteResult);
}

// With the cursor at (3,2), the 2x1 picture lands on (3,2) and (4,2), and (4,2) becomes covered.
// The cursor is moved off the picture to (2,2). With no frame, the square centres show pure red.
TEST(PuzzleWindowImages, InsertMoveAndRemoveAPictureFile)
{
    QTemporaryDir dir;
    ImageWindow window;
    window.Grid->MoveCursor(QPoint(3, 2));
    window.chooseImageFile = [&dir] { return writePng(dir, Qt::red); };
    window.execPasteDialog = [](TPasteDi &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert image file"));
        // The natural size: 52 x 26 pixels on 26-pixel squares.
        EXPECT_EQ(dialog.placement().WidthSq, 2);
        EXPECT_EQ(dialog.placement().HeightSq, 1);
        dialog.findChild<QCheckBox *>(QStringLiteral("Frame"))->setChecked(false);
        return int(QDialog::Accepted);
    };
    window.Insertimagefromfile1Click();
    ASSERT_EQ(window.Grid->Images.size(), 1u);
    EXPECT_TRUE(window.Grid->Modified);
    EXPECT_EQ(window.Grid->Images[0]->Kind, pkBitmap);
    EXPECT_EQ(window.Grid->SquareAt(4, 2)->SquareType, sqCovered);
    EXPECT_EQ(window.Grid->CursorPos, QPoint(2, 2));
    QImage image = window.shown();
    EXPECT_EQ(rgbAt(image, 3, 2), 0xFF0000u);
    EXPECT_EQ(rgbAt(image, 4, 2), 0xFF0000u);
    EXPECT_EQ(rgbAt(image, 5, 2), 0xFFFFFFu);

    // A right click on it opens its properties; it moves down two rows.
    window.execPasteDialog = [](TPasteDi &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Image properties"));
        spin(dialog, "TopSq")->setValue(4);
        return int(QDialog::Accepted);
    };
    // x 78 is the first pixel of column 4, still on the picture in row 2. Moving the top to row 4
    // frees the squares of row 2 and covers those of row 4.
    sendMouse(window.GridControl, QEvent::MouseButtonPress, Qt::RightButton,
              QPoint(3 * CellSize, CellSize + CellSize / 2));
    EXPECT_EQ(window.Grid->Images[0]->TopRow, 4);
    EXPECT_EQ(window.Grid->SquareAt(3, 2)->SquareType, sqLetter);
    EXPECT_EQ(window.Grid->SquareAt(3, 4)->SquareType, sqCovered);
    image = window.shown();
    EXPECT_EQ(rgbAt(image, 3, 2), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(image, 3, 4), 0xFF0000u);

    // A double click, and Delete.
    window.execPasteDialog = [](TPasteDi &) { return TPasteDi::DeleteResult; };
    // (78, 91) lies on column 4, row 4, on the moved picture. DeleteResult removes the picture and
    // returns its squares to letters.
    sendMouse(window.GridControl, QEvent::MouseButtonDblClick, Qt::LeftButton,
              QPoint(3 * CellSize, 3 * CellSize + CellSize / 2));
    EXPECT_TRUE(window.Grid->Images.empty());
    EXPECT_EQ(window.Grid->SquareAt(3, 4)->SquareType, sqLetter);
    EXPECT_EQ(rgbAt(window.shown(), 3, 4), 0xFFFFFFu);
}

TEST(PuzzleWindowImages, CancelAndRefusals)
{
    QTemporaryDir dir;
    ImageWindow window;
    window.chooseImageFile = [&dir] { return writePng(dir, Qt::blue); };
    // A cancelled dialog adds nothing and leaves the grid unmodified.
    window.execPasteDialog = [](TPasteDi &) { return int(QDialog::Rejected); };
    window.Insertimagefromfile1Click();
    EXPECT_TRUE(window.Grid->Images.empty());
    EXPECT_FALSE(window.Grid->Modified);

    const struct
    {
        const char *name;
        QString file;
        const char *message;
    } refused[] = {
        { "icon", dir.filePath(QStringLiteral("picture.ico")), "Cannot insert icon files" },
        { "not a picture", dir.filePath(QStringLiteral("notes.txt")), "Cannot read the picture" },
    };
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        platform::ScopedMessageAnswers answers({ QMessageBox::Ok });
        window.chooseImageFile = [&c] { return c.file; };
        window.Insertimagefromfile1Click();
        ASSERT_EQ(answers.texts().size(), 1);
        // Only the start of each message is compared, since more text may follow it.
        EXPECT_TRUE(answers.texts().first().startsWith(QString::fromLatin1(c.message)))
            << answers.texts().first().toStdString();
        EXPECT_TRUE(window.Grid->Images.empty());
    }
}
