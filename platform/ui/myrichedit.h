#pragma once

#include <QTextEdit>

#include <QByteArray>

// A text editor whose whole content is read and set as one rich-text string.
class TMyRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TMyRichEdit(QWidget *parent = nullptr);

    // The whole content as a rich-text stream.
    QByteArray GetRtf() const;
    // Replaces the whole content (or, with LoadIntoSelection, the selection)
    // by the string, which is rich text or plain text in code page 1252.
    void SetRtf(const QByteArray &rtf);

    // While set, loading text inserts it at the selection instead of
    // replacing the content, so several texts can be gathered in one editor.
    bool LoadIntoSelection = false;
};
