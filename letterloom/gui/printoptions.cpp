/*
 * Asks which pages and how many copies to print, and whether to print into a PDF file. prepare
 * must run before each showing to reset the boxes for the current page count. OK passes the raw
 * entries and that count to printRange, keeps the result for range(), and writes the corrected
 * texts back into the boxes.
 */
#include "printoptions.h"
#include "ui_printoptions.h"

PrintOptions::PrintOptions(QWidget *parent) : QDialog(parent), ui(new Ui::PrintOptions)
{
    ui->setupUi(this);
    connect(ui->OKCommand, &QPushButton::clicked, this, &PrintOptions::OKCommand_Click);
    connect(ui->CancelCommand, &QPushButton::clicked, this, &PrintOptions::CancelCommand_Click);
    // Typing a page number means printing those pages.
    for (QLineEdit *edit : { ui->FirstPage, ui->LastPage })
        connect(edit, &QLineEdit::textEdited, this, [this] { ui->SomeOption->setChecked(true); });
}

PrintOptions::~PrintOptions() = default;

void PrintOptions::prepare(int pageCount, bool toFile)
{
    m_pageCount = pageCount;
    ui->FirstPage->setText(QStringLiteral("1"));
    // For a 3-page sheet the boxes read 1 and 3.
    ui->LastPage->setText(QString::number(pageCount));
    ui->AllOption->setChecked(true);
    ui->PrintToFileCheck->setChecked(toFile);
}

bool PrintOptions::printToFile() const
{
    return ui->PrintToFileCheck->isChecked();
}

void PrintOptions::OKCommand_Click()
{
    // The page count from prepare bounds the corrections that printRange makes.
    m_range = printRange(ui->AllOption->isChecked(), ui->FirstPage->text(), ui->LastPage->text(),
                         ui->NumCopies->text(), m_pageCount);
    ui->FirstPage->setText(m_range.firstText);
    ui->LastPage->setText(m_range.lastText);
    ui->NumCopies->setText(m_range.copiesText);
    accept();
}

void PrintOptions::CancelCommand_Click()
{
    reject();
}
