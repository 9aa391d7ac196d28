// The puzzle window's Print command: the Print dialog, then the print run
// with its progress window.

#include "gridwright/output/ui/abortprintdi.h"
#include "gridwright/output/ui/printertarget.h"
#include "gridwright/output/ui/theprintdi.h"

#include "cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/output/pdftarget.h"
#include "gridwright/output/printout.h"
#include "gridwright/output/ui/mainheaderdi.h"
#include "mainwin.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>

namespace {

// Caption shared by every message box of the print run.
const QString PrintCaption = QStringLiteral("Print");

// The print run's callbacks into this window: the scaling question, event pumping during the run,
// and hiding the progress window once the grid parts are done.
class WindowPrintHost : public TPrintHost
{
public:
    WindowPrintHost(QWidget *window, TAbortPrintDi *progress, bool clues)
        : m_window(window), m_progress(progress), m_clues(clues)
    {
    }

    // True only when the user answers Yes to scaling an oversized grid.
    bool AskScaleGrid() override
    {
        return platform::messageBox(m_window,
                                    QStringLiteral("Grid is too big to fit on paper\r\n"
                                                   "Do you want to scale it to make it fit?"),
                                    PrintCaption, QMessageBox::Question,
                                    QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    // Lets the progress window paint and its abort button be clicked while the run is under way.
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    // When no clues are printed, nothing is left to show progress for once the grid parts are
    // done.
    void GridPartsDone() override
    {
        if (!m_clues && m_progress)
            m_progress->hide();
    }

private:
    QWidget *m_window;
    TAbortPrintDi *m_progress;
    bool m_clues;
};

// Everything the run changes in the windows, put back however it ends.
class RunningPrint
{
public:
    // Sets the status text, stops grid repaints and shows the progress window; the destructor
    // undoes each of these however the run ends.
    RunningPrint(TCWWin &window, TAbortPrintDi *progress, const QString &printer, TPrintout &run)
        : m_window(window), m_progress(progress)
    {
        if (Main && Main->StatusPanel1)
            Main->StatusPanel1->setText(QStringLiteral("Printing..."));
        // Repaints of the grid stay off for the whole run, while events are still pumped through
        // ProcessMessages.
        m_window.GridControl->setUpdatesEnabled(false);
        if (m_progress) {
            m_progress->setMessages(QStringLiteral("Printing:  ") + window.windowTitle(), printer);
            // Every other window waits while the progress window stays live.
            m_progress->setWindowModality(Qt::ApplicationModal);
            // The run is captured by reference; it outlives this object because Print1Click
            // declares it first, and the destructor disconnects before it goes.
            m_cancel = QObject::connect(m_progress, &TAbortPrintDi::aborted, m_progress,
                                        [&run] { run.Aborted = true; });
            m_progress->show();
        }
        // One pass of the event loop so the status text and progress window are drawn before
        // printing starts.
        QCoreApplication::processEvents();
    }
    ~RunningPrint()
    {
        if (m_progress) {
            QObject::disconnect(m_cancel);
            m_progress->hide();
        }
        if (Main && Main->StatusPanel1)
            Main->StatusPanel1->clear();
        m_window.GridControl->setUpdatesEnabled(true);
        m_window.GridControl->update();
        m_window.activateWindow();
    }
    // Copying is refused so the restoring steps of the destructor run exactly once.
    RunningPrint(const RunningPrint &) = delete;
    RunningPrint &operator=(const RunningPrint &) = delete;

private:
    TCWWin &m_window;
    TAbortPrintDi *m_progress;
    QMetaObject::Connection m_cancel;
};

} // namespace

void TCWWin::Print1Click()
{
    Grid->ClearSelection();
    TCurrentPrintout &current = Main->currentPrintout();
    // The printout in progress belongs to Main, so only one puzzle across all windows prints at a
    // time.
    if (current.get()) {
        platform::messageBox(this,
                             QStringLiteral("Another puzzle is printing. Try again when it has "
                                            "finished."),
                             PrintCaption, QMessageBox::Information);
        return;
    }
    if (FillState != flIdle) {
        // The fill writes the letters the print would be reading.
        platform::messageBox(this,
                             QStringLiteral("The grid is being filled. Print it when the fill "
                                            "has finished."),
                             PrintCaption, QMessageBox::Information);
        return;
    }
    // The Print dialog is Main's one shared dialog, set up for this grid's numbering before it is
    // shown.
    TThePrintDi &dialog = *Main->thePrintDi();
    dialog.prepareFor(Grid->Numbering == nmByLetter);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TPrintOptions options = dialog.options();
    QPrinter &printer = Main->Printer();

    std::unique_ptr<TPrintTarget> target;
    if (options.PrintToFile) {
        const QFileInfo file(Grid->FileName);
        // The suggested name is the puzzle file's base name with ".pdf", in the puzzle's folder.
        QString name = askPrintFileName(
            this, file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf")));
        if (name.isEmpty())
            return;
        // A name with no suffix gets ".pdf": "puzzle" becomes "puzzle.pdf", while "puzzle.txt"
        // stays as typed.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".pdf");
        target = std::make_unique<TPdfPrintTarget>(name, printer.pageLayout());
    } else {
        if (!printerInstalled()) {
            platform::messageBox(this,
                                 QStringLiteral("No printer is installed.\r\nTick \"Print to "
                                                "file\" to print the puzzle into a PDF file."),
                                 PrintCaption, QMessageBox::Information);
            return;
        }
        target = std::make_unique<TPrinterTarget>(printer);
    }

    TPrintSettings settings;
    settings.TopMargin = Main->TopMargin;
    settings.BottomMargin = Main->BottomMargin;
    settings.LeftMargin = Main->LeftMargin;
    settings.RightMargin = Main->RightMargin;
    settings.ClueWidth = Main->ClueWidth;
    settings.ClueGutter = Main->ClueGutter;
    settings.ColumnSpace = Main->ColumnSpace;
    // An empty NoClueText leaves the default of TPrintSettings in place.
    if (!Main->NoClueText.isEmpty())
        settings.NoClueText = Main->NoClueText;
    // Headers are copied only when Main has a header dialog; otherwise the settings keep their
    // own.
    if (TMainHeaderDi *headers = Main->mainHeaderDi())
        settings.Headers = headers->headers();
    settings.DocumentName = windowTitle();

    TAbortPrintDi *progress = Main->abortPrintDi();
    WindowPrintHost host(this, progress, options.Clues);
    TPrintout printout(*target, host, options, settings);
    // Declared after printout, so it is destroyed first and the window is put back before the
    // printout ends.
    RunningPrint running(*this, progress, target->PrinterName(), printout);
    // The run executes here with current, the shared slot checked at the start of this method.
    platform::runCommand(
        this, [&] { printout.Execute(*Grid, current); }, PrintCaption);
}
