#pragma once

#include "letterloom/core/printrange.h"

#include <QDialog>

#include <memory>

namespace Ui {
class PrintOptions;
}

// The pages and copies to print, and whether to print into a PDF file.
class PrintOptions : public QDialog
{
    Q_OBJECT

public:
    explicit PrintOptions(QWidget *parent = nullptr);
    ~PrintOptions() override;

    // Readies the dialog for a document of pageCount pages: pages 1 to the
    // count, all pages selected.
    void prepare(int pageCount, bool toFile);
    // Corrects the entries (the boxes show the corrections) and closes.
    void OKCommand_Click();
    void CancelCommand_Click();

    // What OK chose.
    const PrintRange &range() const { return m_range; }
    bool printToFile() const;

    std::unique_ptr<Ui::PrintOptions> ui;

private:
    int m_pageCount = 1;
    PrintRange m_range;
};
