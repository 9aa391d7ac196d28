#pragma once

#include "gridwright/clues/ui/cluetextedit.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace Ui {
class TReviewDi;
}

class QMenu;
class TEditDi;
class TGrid;
struct TReviewEntry;

// The number of an entry of the review window.
class TNumLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// The clue of an entry, edited in place. Col and Row are the clue's first
// square (1-based), Across its direction (1 across, 0 down).
class TReviewEdit : public TClueTextEdit
{
    Q_OBJECT

public:
    explicit TReviewEdit(QWidget *parent = nullptr);

    std::int32_t Col = 0;
    std::int32_t Row = 0;
    std::uint8_t Across = 1;

    // The height that shows the whole clue.
    int requestedHeight() const;

signals:
    void entered();
    // Focus went to another control of the window (not to a pop-up menu or
    // another window).
    void left();
    void doubleClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The answer of an entry.
class TSolLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
    TReviewEdit *Edit = nullptr;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// "Review/edit Clues": every clue of the puzzle on one scrolling page as it
// is printed, each edited in place or in the clue editor. Edits go into the
// puzzle as an entry is left, before the clue editor opens and on OK; there
// is nothing to cancel.
class TReviewDi : public QDialog
{
    Q_OBJECT

public:
    // Entries open in editor, the program's clue editor (none when null).
    TReviewDi(TGrid &grid, TEditDi *editor, QWidget *parent = nullptr);
    ~TReviewDi() override;

    TGrid *Grid = nullptr;

    // Builds the whole page; the first show does it.
    void DoSHow();
    // Stores an entry into its clue, when its text was changed.
    void SaveClueEdit(TReviewEdit &edit);
    // The clue editor for an entry, once the current event is done; an
    // entry of an incomplete word says why not.
    void OpenClueEditor(TReviewEdit *edit);
    // The clue editor on ActiveEdit, then the page again.
    void WMReviewEditClue();

    void SetBold(bool on);
    void SetItal(bool on);
    void SetUL(bool on);
    // "Show clue editor" and Enter: the clue editor for the focused entry.
    void EditClue();
    // Either OK button: stores the focused entry and closes.
    void SpeedButton2Click();
    void B1Click();
    void I1Click();
    void U1Click();
    void R1Click();
    void FontMenPopup();

    // The clue entries in creation order.
    QList<TReviewEdit *> edits() const;
    QMenu *FontMen() const { return m_fontMen; }

    int NumColWidth = 0;
    int EditWidth = 0;
    int AnswerWidth = 0;
    int AnswerLeft = 0;
    int LineHeight = 0;
    bool AnyEditable = false;
    // The entry whose clue editor was asked for.
    QPointer<TReviewEdit> ActiveEdit;

public slots:
    // Closing without OK stores the focused entry as OK does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        TNumLabel *number = nullptr;
        TSolLabel *answer = nullptr;
        TReviewEdit *edit = nullptr;
        bool numberOnOwnLine = false;
    };

    void AddClueEntry(const TReviewEntry &entry);
    void freeEntries();
    void layOutEntries();
    int layOutEntry(const Entry &entry, int top) const;
    void updateStyleButtons();
    void applyStyle(ClueStyle style, bool on);
    TReviewEdit *focusedEdit() const;
    void storeFocusedEntry();

    std::unique_ptr<Ui::TReviewDi> ui;
    QPointer<TEditDi> m_editor;
    QMenu *m_fontMen = nullptr;
    std::vector<Entry> m_acrossEntries;
    std::vector<Entry> m_downEntries;
    bool m_built = false;
    bool m_building = false;
};
