#pragma once

#include "platform/ui/myrichedit.h"

#include <QTextCharFormat>

// The clue editor's text box: one line of clue text. Enter goes to the
// dialog's default button, pasted or dropped text keeps only the styles a
// clue carries (bold, italic, underline) in the clue font and its line
// breaks become blanks, and the dialog's own shortcuts win over the box's.
class TClueTextEdit : public TMyRichEdit
{
    Q_OBJECT

public:
    explicit TClueTextEdit(QWidget *parent = nullptr);

    // The format pasted text takes before its styles are applied.
    void setBaseFormat(const QTextCharFormat &format) { m_baseFormat = format; }
    const QTextCharFormat &baseFormat() const { return m_baseFormat; }

    // Puts text in place of the selection as typed text would be.
    void insertClueText(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QTextCharFormat m_baseFormat;
};

// Line breaks and tabs as blanks: a clue is one line.
QString clueLineText(QString text);

// The styles a clue's text carries.
enum class ClueStyle { Bold, Italic, Underline };

// Whether every character of the selection (the typing format without one)
// has the style.
bool selectionHasStyle(const QTextEdit &edit, ClueStyle style);
// Gives the style to the selection (the typing format without one), or
// takes it away.
void setSelectionStyle(QTextEdit &edit, ClueStyle style, bool on);
