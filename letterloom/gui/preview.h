#pragma once

#include "letterloom/core/pagecomposer.h"
#include "letterloom/core/sheets.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class LQM;
class PrintOptions;
class QPrinter;
class QPrintPreviewWidget;
struct PrintRange;

namespace Ui {
class Preview;
}

// The print preview: the sheet the main window asked for, page by page at a
// choice of zoom levels, and its printing.
class Preview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinZoom = 25;
    static constexpr int MaxZoom = 200;

    explicit Preview(LQM &main);
    ~Preview() override;

    // Shows the puzzle (key false) or the answer key of the type, from the
    // results the list holds now.
    void showSheet(PuzzleType type, bool key);
    // The sheet shown was withdrawn (another type, another list, a list
    // edited, a new run): the window goes, and builds nothing until the
    // next showSheet.
    void withdrawSheet();

    // Builds the sheet again when what it is made from has changed since it
    // was last built, and shows the page buttons and the caption. When the
    // results it was asked on are gone, withdraws the sheet instead.
    void Form_Activate();
    // Builds the sheet shown again now; nothing while none is shown.
    void RefreshPuzzle();
    void NextPageCommand_Click();
    void PreviousPageCommand_Click();
    void ZoomInCommand_Click();
    void ZoomOutCommand_Click();
    void PrintCommand_Click();
    void HelpCommand_Click();

    int ZoomPercent = MinZoom;
    SheetFonts fonts;

    const PageComposer &document() const { return m_doc; }
    int currentPage() const { return m_page; }
    QPrintPreviewWidget *vsPrinter() const { return m_view; }
    // The print-options dialog, made when first needed.
    PrintOptions *printOptions();

    // Seams for the modal dialogs, replaced by tests: the print options
    // (false when cancelled) and the name of the PDF file to print into
    // (empty when cancelled).
    std::function<bool(PrintOptions &)> runPrintOptions;
    std::function<QString(QWidget *)> choosePdfFile;
    // Whether a printer is installed to print on.
    std::function<bool()> printerInstalled;

    std::unique_ptr<Ui::Preview> ui;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What showSheet asked for: the results serial is that of the results
    // the sheet is made from.
    struct Shown
    {
        PuzzleType type = PuzzleType::Crossword;
        bool key = false;
        quint64 results = 0;
    };

    // Everything a sheet is made from; the sheet is built again only when
    // one of them changes, so the word search keeps its filler letters.
    struct Inputs
    {
        PuzzleType type = PuzzleType::Crossword;
        bool key = false;
        QString title;
        quint64 results = 0;
        qint64 picture = 0;
        PageGeometry page;

        bool operator==(const Inputs &) const = default;
    };

    Inputs currentInputs() const;
    PageGeometry pageGeometry() const;
    void showPage(int page);
    void setZoom(int percent);
    void print(const PrintRange &range, bool toFile);

    LQM &m_main;
    PageComposer m_doc;
    // The word search's filler letters are drawn anew for each new puzzle
    // only, so the puzzle keeps them while the key or the title is shown.
    std::optional<quint64> m_fillerResults;
    quint32 m_fillerSeed = 0;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget *m_view;
    PrintOptions *m_printOptions = nullptr;
    std::optional<Shown> m_shown;
    std::optional<Inputs> m_built;
    int m_page = 1;
    bool m_shownOnce = false;
};
