/*
 * Holds the print options. Clicking a box updates the boxes that depend on it, options() copies
 * every box into a TPrintOptions, and the printer from setPrinter decides whether Collate is
 * offered. Running PrintChange and HeadersClick at the end of the constructor makes the starting
 * enabled states match the boxes.
 */
#include "theprintdi.h"

#include "ui_theprintdi.h"

#include <QPrinter>

TThePrintDi::TThePrintDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TThePrintDi>())
{
    ui->setupUi(this);
    connect(ui->PrintBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->SetupBtn, &QPushButton::clicked, this, &TThePrintDi::DoPrintSetup);
    for (QCheckBox *box : { ui->Puzzle, ui->Solution, ui->Clues })
        connect(box, &QCheckBox::clicked, this, &TThePrintDi::PrintChange);
    connect(ui->Headers, &QCheckBox::clicked, this, &TThePrintDi::HeadersClick);
    connect(ui->FillIn, &QCheckBox::clicked, this, &TThePrintDi::FillInClick);
    // Run once so the first showing is consistent before any box is clicked.
    PrintChange();
    HeadersClick();
}

TThePrintDi::~TThePrintDi() = default;

void TThePrintDi::setPrinter(QPrinter *printer, std::function<void()> printerSetup)
{
    m_printer = printer;
    m_printerSetup = std::move(printerSetup);
}

void TThePrintDi::prepareFor(bool codeword)
{
    ui->CodeGrid->setVisible(codeword);
    ui->CodeSol->setVisible(codeword);
    if (codeword) {
        // A codeword puzzle starts with Clues cleared; other puzzles drop the hidden code grid
        // boxes.
        ui->Clues->setChecked(false);
    } else {
        ui->CodeSol->setChecked(false);
        ui->CodeGrid->setChecked(false);
    }
    PrintChange();
}

TPrintOptions TThePrintDi::options() const
{
    TPrintOptions o;
    o.Headers = ui->Headers->isChecked();
    o.EachPage = ui->EachPage->isChecked();
    o.Puzzle = ui->Puzzle->isChecked();
    o.CodeGrid = ui->CodeGrid->isChecked();
    o.Solution = ui->Solution->isChecked();
    o.CodeSol = ui->CodeSol->isChecked();
    o.NumSol = ui->NumSol->isChecked();
    o.Clues = ui->Clues->isChecked();
    o.WithAnswers = ui->WithAnswers->isChecked();
    o.FillIn = ui->FillIn->isChecked();
    o.SeparatePages = ui->SeparatePages->isChecked();
    o.Dithered = ui->Dithered->isChecked();
    o.Centred = ui->Centred->isChecked();
    o.PrintToFile = ui->PrintToFile->isChecked();
    o.Collate = ui->Collate->isChecked();
    o.CopyNum = ui->CopyNum->value();
    return o;
}

void TThePrintDi::showEvent(QShowEvent *event)
{
    // Checked on each show and after set-up, since the printer can change between prints.
    updateCollate();
    QDialog::showEvent(event);
}

void TThePrintDi::DoPrintSetup()
{
    // Without a set-up function, the button only rechecks Collate.
    if (m_printerSetup)
        m_printerSetup();
    updateCollate();
}

void TThePrintDi::updateCollate()
{
    // A printer that makes the copies itself can also collate them.
    ui->Collate->setEnabled(m_printer && m_printer->supportsMultipleCopies());
}

void TThePrintDi::PrintChange()
{
    ui->WithAnswers->setEnabled(ui->Clues->isChecked());
    ui->NumSol->setEnabled(ui->Solution->isChecked());
    // Fill-in words and code grids print beside one of these, never alone.
    ui->PrintBtn->setEnabled(ui->Clues->isChecked() || ui->Solution->isChecked()
                             || ui->Puzzle->isChecked());
    // Clues and FillIn exclude each other: a checked Clues clears FillIn here, and FillInClick
    // clears Clues.
    if (ui->Clues->isChecked())
        ui->FillIn->setChecked(false);
}

void TThePrintDi::HeadersClick()
{
    // Headers on each page only means something when headers are printed.
    ui->EachPage->setEnabled(ui->Headers->isChecked());
}

void TThePrintDi::FillInClick()
{
    if (ui->FillIn->isChecked())
        ui->Clues->setChecked(false);
    PrintChange();
}
