#pragma once

#include "gridwright/core/squareproperties.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TPropertyBox;
}

class QButtonGroup;
class QCheckBox;
class QPainter;
class TGrid;

// "Square properties": the type, style and colours of the square at the
// cursor or of the selected squares, edited on a prototype square that two
// previews show as in the puzzle and as in the solution.
class TPropertyBox : public QDialog
{
    Q_OBJECT

public:
    explicit TPropertyBox(TGrid &grid, QWidget *parent = nullptr);
    ~TPropertyBox() override;

    // Loads the square into the prototype and the controls.
    void LoadSquare(const TSquare &square);
    // Shows unset, or in the mixed state, what differs on square.
    void MarkMixedProperties(const TSquare &square);

    const TPropSquare &PropSquare() const { return *m_propSquare; }
    // Which colour boxes have an entry chosen.
    TPropColors chosenColors() const;

    // The modal run; tests answer it without a modal loop.
    int runModal();
    static std::function<int(TPropertyBox &)> execBox;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ChangeSqType(int type);
    void setUpControls();
    void setUpColorBoxes();
    void checkClicked(QCheckBox *box, bool &changed, const std::function<void(bool)> &set);
    void PaintEdit(QPainter &painter);
    void PaintPuz(QPainter &painter);
    void paintPreview(QPainter &painter, bool solution);
    void repaintPreviews();

    std::unique_ptr<Ui::TPropertyBox> ui;
    TGrid &m_grid;
    std::unique_ptr<TPropSquare> m_propSquare;
    QButtonGroup *m_typeButtons;
    // Set while the squares differ in a colour and the user chose none.
    bool m_backgroundMixed = false;
    bool m_foregroundMixed = false;
};
