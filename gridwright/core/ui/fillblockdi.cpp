/*
 * Maps the dialog's four radio buttons to their integer "Tag" properties, to read the checked one,
 * to check one by its tag and to look up a button's caption.
 */
#include "fillblockdi.h"

#include "ui_fillblockdi.h"

TFillBlockDi::TFillBlockDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFillBlockDi>())
{
    ui->setupUi(this);
}

TFillBlockDi::~TFillBlockDi() = default;

static QList<QRadioButton *> buttons(Ui::TFillBlockDi &ui)
{
    return { ui.Fill11, ui.Fill21, ui.Fill12, ui.Fill22 };
}

int TFillBlockDi::Tag() const
{
    for (QRadioButton *b : buttons(*ui)) {
        if (b->isChecked())
            return b->property("Tag").toInt();
    }
    // 0 when no button is checked, the same value as the (1,1) tag.
    return 0;
}

void TFillBlockDi::SetTag(int tag)
{
    for (QRadioButton *b : buttons(*ui))
        b->setChecked(b->property("Tag").toInt() == tag);
}

QString TFillBlockDi::Caption(int tag) const
{
    for (QRadioButton *b : buttons(*ui)) {
        if (b->property("Tag").toInt() == tag)
            return b->text();
    }
    // Empty when no button carries that tag.
    return QString();
}
