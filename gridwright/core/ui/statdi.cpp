/*
 * Fills the statistics dialog from one count of the grid. CountStatistics runs once, and each
 * integer count goes into its label through a table of label and value pairs. The mean length, the
 * letters used and the pangram answer are set apart because they are not plain numbers.
 */
#include "statdi.h"

#include "help.h"
#include "ui_statdi.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/gridstatistics.h"

#include "platform/codepage.h"

TStatDi::TStatDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TStatDi>())
{
    ui->setupUi(this);
    setHelpContext(this, HelpContext::Statistics);
}

TStatDi::~TStatDi() = default;

void TStatDi::showStatistics(const TGrid &grid)
{
    const TGridStatistics s = CountStatistics(grid);
    // Pairs each label with its count so that one loop writes them all; a new statistic needs only
    // one more row here.
    const struct
    {
        QLabel *label;
        std::int64_t value;
    } counts[] = {
        { ui->AcNum, s.AcrossWords },
        { ui->DnNum, s.DownWords },
        { ui->TotNum, s.TotalWords() },
        { ui->NumBLock, s.Blocks },
        { ui->NumLet, s.Letters },
        { ui->NumVoid, s.Voids },
        { ui->NumClueSq, s.ClueSquares },
        { ui->Incomplete, s.Incomplete },
        { ui->Unwritten, s.Unwritten },
        { ui->TwoLetters, s.TwoLetterWords },
        { ui->Interlocking, s.Interlocking },
        { ui->NonInterlocking, s.NonInterlocking },
        { ui->Repeats, s.Repeats },
    };
    for (const auto &c : counts)
        c.label->setText(QString::number(c.value));
    ui->MeanLen->setText(s.MeanLengthText());
    QFont letters = grid.GetGridFont();
    // A font sized in pixels reports a point size of -1, so 9 points is used then.
    letters.setPointSize(font().pointSize() > 0 ? font().pointSize() : 9);
    ui->UsedLets->setFont(letters);
    // UsedLetters holds code-page bytes, so it is decoded with the default code page before
    // display.
    ui->UsedLets->setText(platform::defaultCodePage().toQString(s.UsedLetters));
    ui->PanAlpha->setText(s.Pangrammatic ? QStringLiteral("Yes") : QStringLiteral("No"));
}
