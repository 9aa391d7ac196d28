#pragma once

#include "gridwright/words/autofill.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QButtonGroup;
class TGrid;

namespace Ui {
class TAutoFillDi;
}

// The options of an interactive fill: base list, optimisation, minimum
// score, pangram and theme list. Its rules keep the choices consistent while
// the user edits them; "Fill" closes it only with a usable combination.
class TAutoFillDi : public QDialog
{
    Q_OBJECT

public:
    explicit TAutoFillDi(QWidget *parent = nullptr);
    ~TAutoFillDi() override;

    // Shows the puzzle's saved choices over the given word lists (the names
    // of the main window's lists, in order). The rules run as the saved
    // values are set, so a stored combination the rules forbid is mended.
    void LoadFromGrid(const TGrid &grid, const QStringList &listNames, bool noFit);
    // Stores the choices as the puzzle's defaults when "Save as default" is
    // checked; does nothing otherwise. Leaves the modified flag alone.
    void SaveToGrid(TGrid &grid, const QStringList &listNames) const;

    // Positions in the list names; -1 when nothing is chosen.
    int BaseIndex() const;
    int ThemeIndex() const;
    int MinScoreValue() const;
    void setMinScore(int score);
    TFillOptimisation Optimisation() const;
    bool Pangram() const;
    bool WeakThemeOnly() const;
    bool SaveAsDefault() const;

public slots:
    // "Fill": accepts the dialog when the choices can start a fill, else
    // says why and keeps it open.
    void OKBtnClick();

private slots:
    void OptClick(int index, bool checked);
    void PanAlphClick(bool checked);
    void ThemeListChange(int index);

private:
    void setOptimisation(TFillOptimisation value);

    std::unique_ptr<Ui::TAutoFillDi> ui;
    QButtonGroup *m_opt;
};
