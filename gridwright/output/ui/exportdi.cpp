/*
 * Reads the dialog's checkboxes and radio buttons into option structs for the rich-text, picture
 * and plain-text builders, then sends the result to the clipboard or to a file. Each button's
 * handler runs inside platform::runCommand. Every file export first calls chooseSaveFile, which
 * offers the base name plus an extension in m_initialDir and then moves m_initialDir to the chosen
 * folder, so the next save starts there. For a codeword grid (Numbering is nmByLetter) the Clues
 * and Explanations boxes choose the code grids instead, and rtfOptions reads them that way.
 */
#include "exportdi.h"

#include "ui_exportdi.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/savefile.h"
#include "gridwright/output/cluelistrtf.h"
#include "gridwright/output/codegrid.h"
#include "platform/ui/commandboundary.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

// m_initialDir starts at the base name's folder: "C:/puzzles/week1" gives "C:/puzzles".
TExportDi::TExportDi(TGrid &grid, const QString &baseName, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TExportDi>()), m_grid(grid), m_baseName(baseName),
      m_initialDir(QFileInfo(baseName).path())
{
    ui->setupUi(this);
    connect(ui->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connects a button to a member function pointer, so each click calls that member inside
    // platform::runCommand with this dialog as the widget.
    auto command = [this](QPushButton *button, void (TExportDi::*action)()) {
        connect(button, &QPushButton::clicked, this, [this, action] {
            platform::runCommand(this, [this, action] { (this->*action)(); });
        });
    };
    command(ui->CopyClip, &TExportDi::CopyClipClick);
    command(ui->RtfExportBtn, &TExportDi::ExportRTF);
    command(ui->PictCopyBtn, &TExportDi::DoPictCopy);
    command(ui->PictExportBtn, &TExportDi::ExportPict);
    command(ui->TextCopyBtn, &TExportDi::CopyText);
    command(ui->TextExportBtn, &TExportDi::ExportText);
    command(ui->JavaExportBtn, &TExportDi::Button7Click);
    // BlockChar is enabled only while the plain-text solution is ticked.
    connect(ui->TextSol, &QCheckBox::toggled, this, &TExportDi::TextSolClick);
    // A form keeps no text that is only a blank.
    ui->ClueNum->setText(QStringLiteral(" "));

    // The same test is made again in rtfOptions, so the relabelled boxes and the options they feed
    // always agree.
    const bool codeword = grid.Numbering == nmByLetter;
    ui->PictCodeGrid->setVisible(codeword);
    ui->PictCodeSolution->setVisible(codeword);
    if (codeword) {
        // A codeword puzzle exports no clues: those boxes choose its code
        // key grids instead.
        ui->Clues->setText(QStringLiteral("Code &Grid"));
        ui->Explanations->setText(QStringLiteral("C&ode Solution"));
        // Two columns: the puzzle's pictures, then the key's.
        auto *layout = static_cast<QGridLayout *>(ui->PictCopy->layout());
        layout->addWidget(ui->PictCodeGrid, 0, 1);
        layout->addWidget(ui->PictCodeSolution, 1, 1);
    }
}

TExportDi::~TExportDi() = default;

// Clues and Explanations each feed exactly one pair of options, depending on numbering. In a
// codeword grid with Clues ticked, CodeGrid is true and Clues is false; in any other grid the
// reverse holds.
TRtfExportOptions TExportDi::rtfOptions() const
{
    const bool codeword = m_grid.Numbering == nmByLetter;
    TRtfExportOptions options;
    options.Puzzle = ui->Puzzle->isChecked();
    options.Solution = ui->Solution->isChecked();
    options.NumberedSolution = ui->NumSOl->isChecked();
    options.CodeGrid = codeword && ui->Clues->isChecked();
    options.CodeSolution = codeword && ui->Explanations->isChecked();
    options.Clues = !codeword && ui->Clues->isChecked();
    options.Answers = ui->Answers->isChecked();
    options.Explanations = !codeword && ui->Explanations->isChecked();
    options.FillIn = ui->FillinWords->isChecked();
    options.OnePara = ui->SquashPara->isChecked();
    return options;
}

// The first ticked box in this order wins, and Puzzle is the fallback when none of the others is
// ticked.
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

// The formats are a button group of their own: radio buttons left to find
// their partners by themselves take every one under the tab, the choices of
// what to export among them, and then neither choice is one.
TPictureFormat TExportDi::pictureFormat() const
{
    // Metafile is the answer when neither bitmap choice is ticked.
    if (ui->Bitmap->isChecked())
        return TPictureFormat::Bitmap;
    if (ui->Mono->isChecked())
        return TPictureFormat::MonochromeBitmap;
    return TPictureFormat::Metafile;
}

TPlainTextOptions TExportDi::plainTextOptions() const
{
    TPlainTextOptions options;
    options.Solution = ui->TextSol->isChecked();
    options.Clues = ui->TextClues->isChecked();
    options.Answers = ui->TextAnswers->isChecked();
    options.Explanations = ui->TextExplanations->isChecked();
    options.FillIn = ui->TextFillin->isChecked();
    options.BlockChar = ui->BlockChar->text();
    options.ClueNum = ui->ClueNum->text();
    return options;
}

// The default suffix drops the dot (".RTF" becomes "RTF") and is added when the user types a name
// without one. The proposed name is the base file name plus the extension, such as "week1.RTF".
QString TExportDi::chooseSaveFile(const QString &extension, const QString &filter)
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(m_initialDir);
    dialog.setDefaultSuffix(extension.mid(1));
    dialog.setNameFilter(filter);
    dialog.selectFile(QFileInfo(m_baseName).fileName() + extension);
    // Cancel and an empty selection both give an empty path, which every caller takes as doing
    // nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    // The folder is remembered only after a name is accepted.
    m_initialDir = QFileInfo(path).path();
    return path;
}

void TExportDi::ExportRTF()
{
    const QString path
        = chooseSaveFile(QStringLiteral(".RTF"), QStringLiteral("Rich Text Format (*.rtf *.RTF)"));
    // The document is built only after a name is chosen, so a cancel builds nothing.
    if (!path.isEmpty())
        writeFileInPlace(path, BuildRtf(m_grid, rtfOptions(), m_noClueText));
}

void TExportDi::CopyClipClick()
{
    CopyRtfToClipboard(BuildRtf(m_grid, rtfOptions(), m_noClueText));
}

void TExportDi::DoPictCopy()
{
    // keyGrid and kind are filled in by PictureItemGrid. keyGrid is declared in this scope so that
    // whatever it holds lasts until CopyGridPicture returns.
    if (pictureFormat() == TPictureFormat::Metafile) {
        std::unique_ptr<TGrid> keyGrid;
        int kind = 0;
        TGrid &grid = PictureItemGrid(m_grid, pictureItem(), keyGrid, kind);
        CopyGridPicture(grid, kind);
        return;
    }
    // Mono chooses a monochrome bitmap; otherwise the bitmap is in colour.
    const QImage bitmap
        = MakeBitmap(m_grid, pictureItem(), pictureFormat() == TPictureFormat::MonochromeBitmap);
    QGuiApplication::clipboard()->setImage(bitmap);
}

void TExportDi::ExportPict()
{
    // The format decides the extension and filter offered, either ".WMF" or ".BMP".
    const bool metafile = pictureFormat() == TPictureFormat::Metafile;
    const QString path = metafile
        ? chooseSaveFile(QStringLiteral(".WMF"), QStringLiteral("Metafile picture (*.WMF *.wmf)"))
        : chooseSaveFile(QStringLiteral(".BMP"), QStringLiteral("Bitmap picture (*.BMP *.bmp)"));
    // The format is read again here, after the save dialog closes.
    if (!path.isEmpty())
        writeFileInPlace(path, PictureFile(m_grid, pictureItem(), pictureFormat()));
}

void TExportDi::TextSolClick()
{
    ui->BlockChar->setEnabled(ui->TextSol->isChecked());
}

void TExportDi::ExportText()
{
    const QString path
        = chooseSaveFile(QStringLiteral(".TXT"), QStringLiteral("Text file (*.txt *.TXT)"));
    if (path.isEmpty())
        return;
    // Built first: a refusal writes nothing.
    const QString text = BuildPlainText(m_grid, plainTextOptions(), m_noClueText);
    // The text is saved as UTF-8.
    writeFileInPlace(path, text.toUtf8());
}

void TExportDi::CopyText()
{
    // The clipboard copy uses the same options as the file export, with no save dialog.
    QGuiApplication::clipboard()->setText(BuildPlainText(m_grid, plainTextOptions(), m_noClueText));
}

void TExportDi::Button7Click()
{
    // Built first: a puzzle the applet cannot show is refused before the
    // user is asked for a name.
    const QByteArray text = AppletText(m_grid);
    const QString path
        = chooseSaveFile(QStringLiteral(".TXT"), QStringLiteral("Java app. format (*.TXT *.txt)"));
    if (!path.isEmpty())
        writeFileInPlace(path, text);
}
