// Pictures in the grid: Paste image, Insert image file, and the picture
// dialog run by a right click or a double click on a picture.

#include "cwwin.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/ui/pastedi.h"
#include "ui_cwwin.h"

#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace {

// "*.WMF" of either letter case: "*.[Ww][Mm][Ff]".
QString anyCase(const QStringList &extensions)
{
    // One pattern per extension, joined with spaces: WMF and EMF give "*.[Ww][Mm][Ff]
    // *.[Ee][Mm][Ff]".
    QStringList patterns;
    for (const QString &extension : extensions) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : extension)
            pattern += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        patterns << pattern;
    }
    return patterns.join(QLatin1Char(' '));
}

// Returns the chosen path, or an empty string on cancel; folder is read as the starting folder
// and, after a choice, set to the chosen file's folder.
QString chooseFile(QWidget *parent, QString &folder)
{
    QFileDialog dialog(parent, QStringLiteral("Insert image file"), folder);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("wmf"));
    const QString any = QStringLiteral("Any image file (%1)")
                            .arg(anyCase({ QStringLiteral("WMF"), QStringLiteral("EMF"),
                                           QStringLiteral("BMP"), QStringLiteral("PNG"),
                                           QStringLiteral("JPG"), QStringLiteral("JPEG") }));
    dialog.setNameFilters(
        { any,
          QStringLiteral("Picture (%1)")
              .arg(anyCase({ QStringLiteral("WMF"), QStringLiteral("EMF") })),
          QStringLiteral("Bitmap (%1)").arg(anyCase({ QStringLiteral("BMP") })) });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    // Remembering the folder makes the next Insert image file open where this one ended.
    folder = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace

void TCWWin::connectImages()
{
    ui->Insertimagefile1->setEnabled(true);
    connect(ui->Pasteimage1, &QAction::triggered, this, &TCWWin::PasteImage1Click);
    connect(ui->Insertimagefile1, &QAction::triggered, this, &TCWWin::Insertimagefromfile1Click);
    connect(GridControl, &TGridControl::imageClicked, this,
            [this](TPasteImage *image) { EditImage(*image); });
}

int TCWWin::runPasteDialog(TPasteDi &dialog)
{
    // execPasteDialog, when set, runs the dialog in place of its own modal exec.
    return execPasteDialog ? execPasteDialog(dialog) : dialog.exec();
}

bool TCWWin::mayEditImages() const
{
    // Images can be changed only when no fill is running or awaiting its decision and the grid is
    // not locked.
    return FillState == flIdle && !Grid->EditLocked();
}

void TCWWin::PasteImage1Click()
{
    // PasteImage checks mayEditImages itself; runCommand runs it under the "Paste image" caption.
    platform::runCommand(
        this, [this] { PasteImage(QString()); }, QStringLiteral("Paste image"));
}

void TCWWin::Insertimagefromfile1Click()
{
    // Checked before the file dialog, so a locked grid never asks for a file.
    if (!mayEditImages())
        return;
    const QString name = chooseImageFile ? chooseImageFile() : chooseFile(this, m_imageFolder);
    if (name.isEmpty())
        return;
    // Icons are refused by their name, before anything is read.
    if (name.toUpper().right(5).contains(QStringLiteral("ICO"))) {
        // The test looks at the last five characters only: "LOGO.ICO" ends in "O.ICO" and is
        // refused.
        platform::messageBox(this, QStringLiteral("Cannot insert icon files"),
                             QStringLiteral("Insert image"), QMessageBox::Critical);
        return;
    }
    platform::runCommand(
        this, [this, name] { PasteImage(name); }, QStringLiteral("Insert image"));
}

void TCWWin::PasteImage(const QString &fileName)
{
    if (!mayEditImages())
        return;
    // An empty fileName means the picture comes from the clipboard, any other from that file.
    Grid->ClearSelection();
    std::unique_ptr<TPasteImage> image = fileName.isEmpty()
        ? TPasteImage::FromMimeData(QGuiApplication::clipboard()->mimeData())
        : TPasteImage::FromFile(fileName);
    // A puzzle that could not be saved with the picture is told so now, not
    // at the save.
    QByteArray puzzle;
    // The puzzle is written out as it stands so its size plus the picture's stored size can be
    // checked before the dialog opens.
    WriteToStream(puzzle);
    CheckPuzzleFileSize(puzzle.size() + image->StoredSize(),
                        QStringLiteral("Cannot add the picture %1")
                            .arg(fileName.isEmpty() ? QStringLiteral("on the clipboard")
                                                    : QFileInfo(fileName).fileName()));
    TPasteDi dialog(this);
    dialog.setPurpose(fileName.isEmpty() ? TPasteDi::PastePicture : TPasteDi::InsertFile);
    // The starting placement comes from the grid, measured against the grid control's logical
    // horizontal DPI.
    dialog.setPlacement(Grid->NewImagePlacement(*image, GridControl->logicalDpiX()));
    if (runPasteDialog(dialog) != QDialog::Accepted)
        return;
    const TImagePlacement placement = dialog.placement();
    // The placement chosen in the dialog is checked before the puzzle is marked changed and the
    // image is added.
    Grid->CheckImagePlacement(placement);
    Grid->Modified = true;
    // AddImage takes ownership of the image, and PlaceImage positions what it returns.
    Grid->PlaceImage(placement, Grid->AddImage(std::move(image)));
}

void TCWWin::EditImage(TPasteImage &image)
{
    if (!mayEditImages())
        return;
    Grid->ClearSelection();
    TPasteDi dialog(this);
    dialog.setPurpose(TPasteDi::EditPicture);
    dialog.setPlacement(Grid->ImagePlacementOf(image));
    // Three outcomes: Accepted applies the new placement, DeleteResult removes the image, and
    // anything else leaves it as it was.
    const int result = runPasteDialog(dialog);
    if (result == QDialog::Accepted)
        platform::runCommand(
            this, [&] { Grid->ChangeImage(dialog.placement(), image); }, QStringLiteral("Image"));
    else if (result == TPasteDi::DeleteResult)
        Grid->RemoveImage(image);
}
