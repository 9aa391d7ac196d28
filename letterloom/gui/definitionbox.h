#pragma once

class QLineEdit;
class QPlainTextEdit;

// A definition prints as one paragraph, so a line break typed or pasted into
// a definition box becomes a blank as it comes in; a box of several lines
// still wraps long text.
void keepOnOneLine(QPlainTextEdit *box);
void keepOnOneLine(QLineEdit *box);
