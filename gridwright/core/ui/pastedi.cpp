/*
 * Edits where a picture lies on the grid, counted in squares. setPlacement loads a TImagePlacement
 * into the controls and placement reads it back. The change slots keep the width within the room
 * right of the left square and the height within the room below the top square. They also keep the
 * arrow square (GridX, GridY) inside the picture. Button1 accepts only when the arrow is on the
 * picture's edge; Delete ends the dialog with DeleteResult.
 */
#include "pastedi.h"

#include "help.h"
#include "ui_pastedi.h"

#include "platform/ui/messagebox.h"

TPasteDi::TPasteDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TPasteDi>())
{
    ui->setupUi(this);
    // The combo rows follow ArrowTypeNames in order, so placement converts the row index straight
    // to TArrowType.
    for (const char *name : ArrowTypeNames)
        ui->ArrowType->addItem(QString::fromLatin1(name));
    connect(ui->LeftSq, &QSpinBox::valueChanged, this, &TPasteDi::DoChange);
    connect(ui->TopSq, &QSpinBox::valueChanged, this, &TPasteDi::DoChangeTop);
    connect(ui->WidthSq, &QSpinBox::valueChanged, this, &TPasteDi::WidthSqChange);
    connect(ui->HeightSq, &QSpinBox::valueChanged, this, &TPasteDi::HeightSqChange);
    connect(ui->Button1, &QPushButton::clicked, this, &TPasteDi::Button1Click);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->DeleteButton, &QPushButton::clicked, this, [this] { done(DeleteResult); });
    setHelpContext(this, HelpContext::Pictures);
}

TPasteDi::~TPasteDi() = default;

void TPasteDi::setPlacement(const TImagePlacement &p)
{
    // Ranges are set before values, so the values are not clamped by ranges left from an earlier
    // call. A maximum of zero or less becomes 1, giving a fixed range of 1 to 1.
    ui->LeftSq->setRange(1, std::max(p.LeftMax, 1));
    ui->TopSq->setRange(1, std::max(p.TopMax, 1));
    ui->WidthSq->setRange(1, std::max(p.WidthMax, 1));
    ui->HeightSq->setRange(1, std::max(p.HeightMax, 1));
    // Setting LeftSq fires DoChange, which narrows WidthSq's maximum. A width wider than the room
    // is then clamped when set below.
    ui->LeftSq->setValue(p.LeftSq);
    ui->TopSq->setValue(p.TopSq);
    ui->WidthSq->setValue(p.WidthSq);
    ui->HeightSq->setValue(p.HeightSq);
    // Called directly because valueChanged fires only on a real change. When LeftSq or TopSq keeps
    // its old value, the width and height limits and GridX/GridY's lower bounds would otherwise
    // stay stale.
    DoChange();
    DoChangeTop();
    // Set after their ranges, so the arrow square is clamped into the picture.
    ui->GridX->setValue(p.GridX);
    ui->GridY->setValue(p.GridY);
    ui->Stretch->setChecked(p.PasteMode == pcStretch);
    ui->Centre->setChecked(p.PasteMode == pcCentre);
    ui->TopLeft->setChecked(p.PasteMode == pcTopLeft);
    ui->Frame->setChecked(p.Frame);
    ui->ArrowType->setCurrentIndex(p.ArrowType);
}

TImagePlacement TPasteDi::placement() const
{
    TImagePlacement p;
    p.LeftMax = ui->LeftSq->maximum();
    p.TopMax = ui->TopSq->maximum();
    p.WidthMax = ui->WidthSq->maximum();
    p.HeightMax = ui->HeightSq->maximum();
    p.LeftSq = ui->LeftSq->value();
    p.TopSq = ui->TopSq->value();
    p.WidthSq = ui->WidthSq->value();
    p.HeightSq = ui->HeightSq->value();
    // With none of the three buttons checked, the mode reads as pcTopLeft.
    p.PasteMode = ui->Stretch->isChecked() ? pcStretch
        : ui->Centre->isChecked()          ? pcCentre
                                           : pcTopLeft;
    p.Frame = ui->Frame->isChecked();
    // With no arrow type selected (index -1), the first type is used.
    p.ArrowType = TArrowType(std::max(ui->ArrowType->currentIndex(), 0));
    p.GridX = ui->GridX->value();
    p.GridY = ui->GridY->value();
    return p;
}

void TPasteDi::setPurpose(Purpose purpose)
{
    switch (purpose) {
    case PastePicture:
        setWindowTitle(QStringLiteral("Paste image from clipboard"));
        break;
    case InsertFile:
        setWindowTitle(QStringLiteral("Insert image file"));
        break;
    case EditPicture:
        setWindowTitle(QStringLiteral("Image properties"));
        break;
    }
    ui->DeleteButton->setEnabled(purpose == EditPicture);
}

void TPasteDi::DoChange()
{
    // Example: LeftSq ranges 1..15 and sits at 4, so 15 - 4 + 1 = 12 squares remain and the width
    // can be at most 12. GridX then runs from 4 to 4 + width - 1.
    ui->WidthSq->setMaximum(ui->LeftSq->maximum() - ui->LeftSq->value() + 1);
    ui->GridX->setRange(ui->LeftSq->value(), ui->LeftSq->value() + ui->WidthSq->value() - 1);
}

void TPasteDi::DoChangeTop()
{
    ui->HeightSq->setMaximum(ui->TopSq->maximum() - ui->TopSq->value() + 1);
    ui->GridY->setRange(ui->TopSq->value(), ui->TopSq->value() + ui->HeightSq->value() - 1);
}

void TPasteDi::WidthSqChange()
{
    // Only the upper end follows the width; the lower end moves only in DoChange.
    ui->GridX->setMaximum(ui->WidthSq->value() + ui->LeftSq->value() - 1);
}

void TPasteDi::HeightSqChange()
{
    ui->GridY->setMaximum(ui->HeightSq->value() + ui->TopSq->value() - 1);
}

void TPasteDi::Button1Click()
{
    // Checks the placement as currently shown, including an arrow position not yet accepted.
    if (!placement().ArrowOnEdge()) {
        platform::messageBox(
            this,
            QStringLiteral(
                "The position selected for the arrow must be on the edge of the picture"),
            QStringLiteral("Image"), QMessageBox::Critical);
        return;
    }
    accept();
}
