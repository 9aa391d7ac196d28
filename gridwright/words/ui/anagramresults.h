#pragma once

#include "gridwright/words/anagfinder.h"

#include "platform/codepage.h"

#include <QAbstractListModel>

// The rows of the anagram window: lines in a word list's code page, held as
// the bytes they are and turned into text only for the rows on show, so a
// list of millions of anagrams stays about the size of its letters.
class AnagramResultModel : public QAbstractListModel
{
public:
    explicit AnagramResultModel(QObject *parent = nullptr);

    // The code page of the lines to come; the list is emptied.
    void reset(const platform::CodePage &codePage);
    void clear() { reset(m_codePage); }
    // Adds the lines at the end, leaving more empty.
    void append(AnagramLines &&more);
    const AnagramLines &lines() const { return m_lines; }
    const platform::CodePage &codePage() const { return m_codePage; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    AnagramLines m_lines;
    // A copy: the list it came from may be deleted while its results show.
    platform::CodePage m_codePage;
};
