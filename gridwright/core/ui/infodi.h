#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TInfoDi;
}
class TGrid;

// Crossword Information: the puzzle's title, author, copyright and
// description.
class TInfoDi : public QDialog
{
    Q_OBJECT

public:
    explicit TInfoDi(QWidget *parent = nullptr);
    ~TInfoDi() override;

    // Shows the grid's texts in its clue font, which carries the puzzle's
    // character set.
    void setGrid(const TGrid &grid);
    // Stores the four texts in the grid and marks it modified, when any of
    // them differs from what setGrid showed: an OK that changed nothing
    // (as after opening with information on open) leaves the puzzle as
    // saved.
    void storeInto(TGrid &grid) const;

signals:
    void statisticsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DescriptionEnter();
    QStringList texts() const;

    std::unique_ptr<Ui::TInfoDi> ui;
    int m_codePage = 1252;
    QStringList m_shown;
};
