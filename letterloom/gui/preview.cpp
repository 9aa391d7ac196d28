/*
 * Shows and prints the puzzle sheet the main window asks for. showSheet only records the type, the
 * key flag and the list's results serial. Building waits for the window's activation:
 * Form_Activate withdraws the sheet if the results have moved on, or rebuilds it through
 * RefreshPuzzle when its Inputs differ from those of the last build. RefreshPuzzle composes the
 * pages into m_doc, and the preview widget draws them on the owned high-resolution printer when it
 * asks through paintRequested. print sends pages of the same m_doc either to the main window's
 * printer or into a PDF file.
 */
#include "preview.h"
#include "ui_preview.h"

#include "help.h"
#include "letterloom/core/generationrun.h"
#include "letterloom/core/letterloom1.h"
#include "letterloom/core/llround.h"
#include "lqm.h"
#include "platform/checkedsavefile.h"
#include "platform/error.h"
#include "platform/ui/messagebox.h"
#include "printoptions.h"
#include "ui_printoptions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString AppTitle = QStringLiteral("Letterloom");

// A cancelled dialog gives an empty path, and that stays empty. A name without a suffix gets
// ".pdf": "sheet" becomes "sheet.pdf", while "sheet.txt" is kept as it is.
QString runPdfDialog(QWidget *parent)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Print to PDF file"),
                                                QString(), QStringLiteral("PDF Files (*.pdf)"));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

} // namespace

// The seams start out running the real dialogs and asking Qt for the installed printers; tests
// replace them after construction.
Preview::Preview(LQM &main)
    : QWidget(&main, Qt::Window),
      runPrintOptions([](PrintOptions &dialog) { return dialog.exec() == QDialog::Accepted; }),
      choosePdfFile(runPdfDialog),
      printerInstalled([] { return !QPrinterInfo::availablePrinters().isEmpty(); }),
      ui(new Ui::Preview), m_main(main),
      m_previewPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    ui->setupUi(this);
    fonts = GetDefaultFonts();
    // Full-page mode puts the sheet's origin at the paper's corner, the same as print sets on the
    // real printer, so the preview and the print agree.
    m_previewPrinter->setFullPage(true);
    m_view = new QPrintPreviewWidget(m_previewPrinter.get(), ui->PreviewArea);
    m_view->setObjectName(QStringLiteral("vsPrinter"));
    m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
    ui->PreviewArea->layout()->addWidget(m_view);
    // ZoomPercent starts at MinZoom, 25; the first showing doubles it to 50.
    setZoom(ZoomPercent);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        // Every repaint of the preview draws all pages once. Errors are shown here because they
        // cannot be let out of the signal.
        try {
            printPages(*printer, m_doc, 1, m_doc.pageCount(), 1);
        } catch (const platform::Error &error) {
            platform::messageBox(this, QStringLiteral("Print Preview - ") + error.message(),
                                 AppTitle);
        }
    });
    connect(ui->NextPageCommand, &QPushButton::clicked, this, &Preview::NextPageCommand_Click);
    connect(ui->PreviousPageCommand, &QPushButton::clicked, this,
            &Preview::PreviousPageCommand_Click);
    connect(ui->ZoomInCommand, &QPushButton::clicked, this, &Preview::ZoomInCommand_Click);
    connect(ui->ZoomOutCommand, &QPushButton::clicked, this, &Preview::ZoomOutCommand_Click);
    connect(ui->PrintCommand, &QPushButton::clicked, this, &Preview::PrintCommand_Click);
    connect(ui->HelpCommand, &QPushButton::clicked, this, &Preview::HelpCommand_Click);
}

Preview::~Preview()
{
    // The preview widget draws on the preview printer: it goes first.
    delete m_view;
}

PageGeometry Preview::pageGeometry() const
{
    // The paper and the margins chosen in "Printer Setup".
    if (const QPrinter *printer = m_main.printer())
        return ::pageGeometry(printer->pageLayout());
    // Without a printer from the main window, the sheet falls back to a default page.
    return PageGeometry();
}

Preview::Inputs Preview::currentInputs() const
{
    Inputs in;
    in.type = m_shown ? m_shown->type : PuzzleType::Crossword;
    in.key = m_shown && m_shown->key;
    in.title = m_main.options().title;
    in.results = m_main.list().resultsSerial();
    // Only a crossword depends on the picture. A new BMP from MakeCPPicture has a new cache key
    // and so forces a rebuild, while the other types use 0 and ignore BMP changes.
    in.picture = in.type == PuzzleType::Crossword ? m_main.BMP.cacheKey() : 0;
    in.page = pageGeometry();
    return in;
}

void Preview::showSheet(PuzzleType type, bool key)
{
    m_shown = Shown { type, key, m_main.list().resultsSerial() };
}

void Preview::withdrawSheet()
{
    m_shown.reset();
    hide();
}

// Runs on every activation, so the sheet stays in step with the list, title, picture and page
// setup changed in other windows.
void Preview::Form_Activate()
{
    // Built from the main window's type and results of the moment, the
    // sheet could be one that no Create made: an empty match, or a word
    // search read from a crossword's grid.
    if (!m_shown || m_shown->results != m_main.list().resultsSerial()) {
        withdrawSheet();
        return;
    }
    // m_built is empty until the first build, so the first activation after showSheet always
    // builds. The page buttons are off during the build because the old page count may no longer
    // hold.
    if (!m_built || *m_built != currentInputs()) {
        setCursor(Qt::WaitCursor);
        ui->NextPageCommand->setEnabled(false);
        ui->PreviousPageCommand->setEnabled(false);
        RefreshPuzzle();
        unsetCursor();
    }
    // Clamps the kept page to the new page count and sets the buttons and caption again.
    showPage(m_page);
}

void Preview::RefreshPuzzle()
{
    if (!m_shown)
        return;
    const Inputs in = currentInputs();
    SheetRequest request;
    request.type = in.type;
    request.key = in.key;
    request.title = in.title;
    if (in.type == PuzzleType::Crossword) {
        request.picture = m_main.BMP;
        request.pictureBoxes = m_main.BMPBoxes;
    }
    request.fonts = fonts;
    m_doc.setPage(in.page);
    // A new seed is drawn only when the results serial changes. Switching from the puzzle to its
    // key, or changing the title or page, reuses the seed and so the same filler letters.
    if (m_fillerResults != in.results) {
        m_fillerResults = in.results;
        m_fillerSeed = QRandomGenerator::global()->generate();
    }
    const std::unique_ptr<RandomSource> fillers = makeSeededRandom(m_fillerSeed);
    ::RefreshPuzzle(m_doc, request, m_main.list(), *fillers);
    // Recorded only after a successful build, so the next activation compares against what m_doc
    // really holds.
    m_built = in;
    // Told once the sheet is shown: a message box here would run inside
    // the activation that builds the sheet.
    if (m_doc.cramped())
        QTimer::singleShot(0, this, [this] {
            platform::messageBox(this, sheetTooLargeMessage(), AppTitle, QMessageBox::Warning);
        });
    // The preview printer takes the new page geometry before updatePreview asks for the pages
    // through paintRequested.
    setUpDevice(*m_previewPrinter, in.page);
    m_view->updatePreview();
    showPage(1);
    // A new sheet starts at the top of its first page, wherever the last
    // one was scrolled to.
    if (auto *view = m_view->findChild<QGraphicsView *>())
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
}

void Preview::showPage(int page)
{
    const int count = m_doc.pageCount();
    // For example, with 3 pages a request for page 4 gives page 3, and Next is disabled there.
    m_page = std::clamp(page, 1, count);
    m_view->setCurrentPage(m_page);
    ui->NextPageCommand->setEnabled(m_page < count);
    ui->PreviousPageCommand->setEnabled(m_page > 1);
    setWindowTitle(QStringLiteral("Print Preview: Page %1 of %2").arg(m_page).arg(count));
}

void Preview::NextPageCommand_Click()
{
    showPage(m_page + 1);
}

void Preview::PreviousPageCommand_Click()
{
    showPage(m_page - 1);
}

void Preview::setZoom(int percent)
{
    // The range is 25 to 200 percent, and 50 percent is a factor of 0.5.
    ZoomPercent = std::clamp(percent, MinZoom, MaxZoom);
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(ZoomPercent / 100.0);
}

void Preview::ZoomInCommand_Click()
{
    // The zoom steps 25, 50, 100, 200, then stays at 200.
    setZoom(ZoomPercent * 2);
}

void Preview::ZoomOutCommand_Click()
{
    // Halving gives 100, 50 and 25, then 12.5, which rounds to 12 and is clamped back to 25.
    setZoom(int(letterloom::roundHalfEven(ZoomPercent / 2.0)));
}

void Preview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first showing doubles the zoom of a new window, and only the
    // first: later resizes and showings keep the zoom the user chose.
    if (!m_shownOnce) {
        m_shownOnce = true;
        ZoomInCommand_Click();
    }
}

bool Preview::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void Preview::HelpCommand_Click()
{
    m_main.showHelp(helpPage(LetterloomHelp::PrintPreview));
}

PrintOptions *Preview::printOptions()
{
    // Created once with the preview as parent and reused afterwards; prepare resets its entries on
    // each use.
    if (!m_printOptions)
        m_printOptions = new PrintOptions(this);
    return m_printOptions;
}

void Preview::PrintCommand_Click()
{
    if (!m_shown)
        return;
    PrintOptions &dialog = *printOptions();
    // Without a printer, a PDF file is what can be printed.
    dialog.prepare(m_doc.pageCount(), !printerInstalled());
    // A cleared seam, or a cancelled dialog, prints nothing.
    if (runPrintOptions && runPrintOptions(dialog))
        print(dialog.range(), dialog.printToFile());
    // The activation check runs again because the dialog's activation did not reach this window.
    // It withdraws or rebuilds the sheet if its inputs changed, and restores the buttons and
    // caption.
    Form_Activate();
}

void Preview::print(const PrintRange &range, bool toFile)
{
    try {
        if (!toFile) {
            // Reached when the user unticked the file option with no printer installed.
            if (!printerInstalled()) {
                platform::messageBox(
                    this,
                    QStringLiteral("No printer is installed.\r\nTick \"Print to "
                                   "PDF file\" to print the sheet into a PDF file."),
                    AppTitle, QMessageBox::Information);
                return;
            }
            // printerInstalled was true just above, so the main window's printer is used.
            QPrinter &printer = *m_main.printer();
            // The sheet draws its margins itself, from the paper's corner.
            printer.setFullPage(true);
            printPages(printer, m_doc, range.First, range.Last, range.Copies);
            return;
        }
        const QString path = choosePdfFile ? choosePdfFile(this) : QString();
        if (path.isEmpty())
            return;
        // Into a new file that replaces the old one only when complete.
        platform::CheckedSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw platform::Error(tr("%1 cannot be written: %2").arg(path, file.errorString()));
        {
            QPdfWriter writer(&file);
            writer.setCreator(AppTitle);
            writer.setTitle(m_main.options().title);
            setUpDevice(writer, m_doc.page());
            printPages(writer, m_doc, range.First, range.Last, range.Copies);
        }
        // A failed commit is reported with the same message as a failed open.
        if (!file.commit())
            throw platform::Error(tr("%1 cannot be written: %2").arg(path, file.errorString()));
    } catch (const platform::Error &error) {
        platform::messageBox(this, QStringLiteral("Print Preview - ") + error.message(), AppTitle);
    }
}
