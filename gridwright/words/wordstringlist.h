#pragma once

// Compact string lists without objects for words, scored words and display
// lines. Each class orders its items by one comparison, used alike by the
// sorted Add, its append shortcut and Find.

#include "strings.h"

struct WordStringItem
{
    std::string string;
};

class TWordStringList : public StringArray<WordStringItem>
{
public:
    int Add(std::string_view S) override;
    void AddStrings(const TStrings &Source) override;
    void Clear() override;

    int Capacity() const { return m_capacity; }
    void SetCapacity(int NewCapacity);

protected:
    // The class's order; the base class compares with CompareText.
    int Compare(std::string_view Item, std::string_view S) const override;

private:
    void Grow();
    void InsertItem(int Index, std::string_view S);

    int m_capacity = 0;
};

// Items are owned strings, so this list, like every other, keeps a private
// copy of what it is given even when the caller reuses its buffer.
class TMemWordStringList : public TWordStringList
{
};

// Display lines (word, tab, score) in the user's collation.
class TSortWordStringList : public TWordStringList
{
protected:
    int Compare(std::string_view Item, std::string_view S) const override;
};

// Scored words ordered by their words alone, so one word is found whatever
// its score.
class TScoredWordStringList : public TWordStringList
{
protected:
    int Compare(std::string_view Item, std::string_view S) const override;
};
