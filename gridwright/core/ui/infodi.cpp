#include "infodi.h"

#include "help.h"
#include "ui_infodi.h"

#include "gridwright/core/grid.h"

#include "platform/codepage.h"

#include <QFocusEvent>

TInfoDi::TInfoDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TInfoDi>())
{
    ui->setupUi(this);
    setHelpContext(this, HelpContext::Information);
    connect(ui->StatBut, &QPushButton::clicked, this, &TInfoDi::statisticsRequested);
    ui->Description->installEventFilter(this);
}

TInfoDi::~TInfoDi() = default;

void TInfoDi::setGrid(const TGrid &grid)
{
    // Kept so that storeInto encodes back through the same code page that setGrid decoded with.
    m_codePage = platform::CodePage::fromCharSet(grid.ClueFontCharSet);
    const platform::CodePage cp(m_codePage);
    QFont font = grid.ClueFont;
    // Takes the clue font's family and character set but the group's own point size. When that
    // font is sized in pixels, pointSize() is -1, so 9 points is used instead.
    font.setPointSize(ui->InfoGroup->font().pointSize() > 0 ? ui->InfoGroup->font().pointSize()
                                                            : 9);
    ui->InfoGroup->setFont(font);
    ui->FileName->setText(grid.FileName);
    ui->Title->setText(cp.toQString(grid.Title));
    ui->Author->setText(cp.toQString(grid.Author));
    ui->Copy->setText(cp.toQString(grid.Copyright));
    QString description = cp.toQString(grid.Description);
    // The editor works with \n line ends; storeInto turns them back into CR LF.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->Description->setPlainText(description);
    // The snapshot is read back from the widgets, so an untouched dialog compares equal in
    // storeInto.
    m_shown = texts();
}

QStringList TInfoDi::texts() const
{
    return { ui->Title->text(), ui->Author->text(), ui->Copy->text(),
             ui->Description->toPlainText() };
}

void TInfoDi::storeInto(TGrid &grid) const
{
    // Nothing was edited: the grid keeps its bytes and its Modified flag.
    if (texts() == m_shown)
        return;
    const platform::CodePage cp(m_codePage);
    const auto bytes
        = [&](const QString &text) { return QByteArray::fromStdString(cp.fromQString(text)); };
    grid.Title = bytes(ui->Title->text());
    grid.Author = bytes(ui->Author->text());
    grid.Copyright = bytes(ui->Copy->text());
    // Stored as typed on Windows: lines end in CR LF.
    QString description = ui->Description->toPlainText();
    description.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    grid.Description = bytes(description);
    grid.Modified = true;
}

bool TInfoDi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Description && event->type() == QEvent::FocusIn)
        DescriptionEnter();
    return QDialog::eventFilter(watched, event);
}

void TInfoDi::DescriptionEnter()
{
    ui->Description->selectAll();
}
