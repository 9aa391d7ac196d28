#pragma once

#include "gridwright/core/gridproperties.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TGridPropDialog;
}

// Grid Properties: sizes, ratios, colours, numbering, block and bar rules
// and side labels of one puzzle.
class TGridPropDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TGridPropDialog(QWidget *parent = nullptr);
    ~TGridPropDialog() override;

    // Shows the values; with more than 16 columns (rows) Roman numerals are
    // not offered for them.
    void setValues(const TGridProperties &values, int cols, int rows);
    TGridProperties values() const;

    // Applies the values to the puzzle the dialog belongs to; false when
    // they were refused (and the user told why). Called by OK and Apply.
    std::function<bool(TGridPropDialog &)> apply;

    void ChangeBarsAllowed();
    void NoBlocksBoxClick();

private:
    void Button2Click();
    void okClick();

    std::unique_ptr<Ui::TGridPropDialog> ui;
};
