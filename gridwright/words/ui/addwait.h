#pragma once

// "Changing Word List": the window a word-list rewrite shows while it runs.
// Cancel stops the rewrite at its next check; after a successful one OK
// closes it. It frees itself when closed.

#include "gridwright/words/wordlistrewrite.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TAddWaitDi;
}

class TAddWaitDi : public QDialog, public RewriteProgress
{
    Q_OBJECT

public:
    // Owner: the Word List Manager when it is open, else the main window. The
    // window appears when the rewrite starts, unless the rewrite is quiet.
    explicit TAddWaitDi(QWidget *Owner);
    ~TAddWaitDi() override;

    void Started(const RewriteStart &Start) override;
    void LengthStarted(int L) override;
    void CountsChanged(const RewriteCounts &Counts) override;
    bool StopRequested() override;
    void Finished() override;
    void Failed() override;

    void Finish();
    void StopAdding() { m_stopped = true; }

    void SetAddedNumber(int Value);
    void SetNumDup(int Value);
    void SetRemovedNumber(int Value);
    void SetWordLens(int Value);

    bool CloseWhenDone = false;

public slots:
    void DoCancel();
    void DoOK();
    // Escape and the close box cancel a running rewrite instead of hiding it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void restoreCursor();

    std::unique_ptr<Ui::TAddWaitDi> m_ui;
    bool m_stopped = false;
    bool m_running = false;
    bool m_cursorSet = false;
    bool m_clearCaption = false;
};
