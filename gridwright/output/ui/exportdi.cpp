#include "exportdi.h"

#include "ui_exportdi.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/savefile.h"
#include "gridwright/output/codegrid.h"
#include "platform/ui/commandboundary.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

TExportDi::TExportDi(TGrid &grid, const QString &baseName, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TExportDi>()), m_grid(grid), m_baseName(baseName),
      m_initialDir(QFileInfo(baseName).path())
{
    ui->setupUi(this);
    connect(ui->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->PictCopyBtn, &QPushButton::clicked, this,
            [this] { platform::runCommand(this, [this] { DoPictCopy(); }); });
    connect(ui->PictExportBtn, &QPushButton::clicked, this,
            [this] { platform::runCommand(this, [this] { ExportPict(); }); });
    const bool codeword = grid.Numbering == nmByLetter;
    ui->PictCodeGrid->setVisible(codeword);
    ui->PictCodeSolution->setVisible(codeword);
    if (codeword) {
        // Two columns: the puzzle's pictures, then the key's.
        auto *layout = static_cast<QGridLayout *>(ui->PictCopy->layout());
        layout->addWidget(ui->PictCodeGrid, 0, 1);
        layout->addWidget(ui->PictCodeSolution, 1, 1);
    }
}

TExportDi::~TExportDi() = default;

TPictureItem TExportDi::pictureItem() const
{
    if (ui->PictSolution->isChecked())
        return TPictureItem::Solution;
    if (ui->PictNumbered->isChecked())
        return TPictureItem::NumberedSolution;
    if (ui->PictCodeGrid->isChecked())
        return TPictureItem::CodeGrid;
    if (ui->PictCodeSolution->isChecked())
        return TPictureItem::CodeSolution;
    return TPictureItem::Puzzle;
}

TPictureFormat TExportDi::pictureFormat() const
{
    if (ui->Bitmap->isChecked())
        return TPictureFormat::Bitmap;
    if (ui->Mono->isChecked())
        return TPictureFormat::MonochromeBitmap;
    return TPictureFormat::Metafile;
}

void TExportDi::DoPictCopy()
{
    if (pictureFormat() == TPictureFormat::Metafile) {
        std::unique_ptr<TGrid> keyGrid;
        int kind = 0;
        TGrid &grid = PictureItemGrid(m_grid, pictureItem(), keyGrid, kind);
        grid.CopyGridPicture(kind);
        return;
    }
    const QImage bitmap
        = MakeBitmap(m_grid, pictureItem(), pictureFormat() == TPictureFormat::MonochromeBitmap);
    QGuiApplication::clipboard()->setImage(bitmap);
}

void TExportDi::ExportPict()
{
    const bool metafile = pictureFormat() == TPictureFormat::Metafile;
    const QString extension = metafile ? QStringLiteral(".WMF") : QStringLiteral(".BMP");
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(m_initialDir);
    dialog.setDefaultSuffix(extension.mid(1));
    dialog.setNameFilter(metafile ? QStringLiteral("Metafile picture (*.WMF *.wmf)")
                                  : QStringLiteral("Bitmap picture (*.BMP *.bmp)"));
    dialog.selectFile(QFileInfo(m_baseName).fileName() + extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    m_initialDir = QFileInfo(path).path();
    writeFileInPlace(path, PictureFile(m_grid, pictureItem(), pictureFormat()));
}
