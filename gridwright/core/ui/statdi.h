#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TStatDi;
}
class TGrid;

// Crossword Statistics: counts of a puzzle's words, squares and letters.
class TStatDi : public QDialog
{
    Q_OBJECT

public:
    explicit TStatDi(QWidget *parent = nullptr);
    ~TStatDi() override;

    // Counts the grid's statistics and shows them; the letters used appear
    // in the grid's letter font.
    void showStatistics(const TGrid &grid);

private:
    std::unique_ptr<Ui::TStatDi> ui;
};
