#include "wordstringlist.h"

namespace {

// Lists are built by appending tens of thousands of words; growing in large
// steps keeps reallocation rare.
constexpr int GrowStep = 200;

std::string_view withoutScore(std::string_view scoredWord)
{
    return scoredWord.empty() ? scoredWord : scoredWord.substr(0, scoredWord.size() - 1);
}

} // namespace

int TWordStringList::Add(std::string_view S)
{
    int position = GetCount();
    if (Sorted && !Items.empty()) {
        // Words usually arrive in order: compare with the last item before
        // searching, by the same order Find uses.
        const int c = Compare(Items.back().string, S);
        if (c == 0)
            return position - 1;
        if (c > 0 && Find(S, position))
            return position;
    }
    InsertItem(position, S);
    return position;
}

void TWordStringList::AddStrings(const TStrings &Source)
{
    SetCapacity(m_capacity + Source.Count());
    for (int i = 0; i < Source.Count(); ++i)
        Add(Source.Get(i));
}

void TWordStringList::Clear()
{
    if (Items.empty())
        return;
    std::vector<WordStringItem>().swap(Items);
    m_capacity = 0;
}

void TWordStringList::SetCapacity(int NewCapacity)
{
    // Never below the items held: they would be lost.
    m_capacity = std::max(NewCapacity, GetCount());
    // The array behind grows geometrically, so that building a list of a
    // hundred thousand words in steps of 200 does not copy it 500 times.
    if (size_t(m_capacity) > Items.capacity())
        Items.reserve(std::max(size_t(m_capacity), Items.capacity() * 3 / 2));
}

int TWordStringList::Compare(std::string_view Item, std::string_view S) const
{
    return CompareText(Item, S);
}

void TWordStringList::Grow()
{
    SetCapacity(m_capacity + GrowStep);
}

void TWordStringList::InsertItem(int Index, std::string_view S)
{
    if (GetCount() == m_capacity)
        Grow();
    Items.insert(Items.begin() + Index, WordStringItem { std::string(S) });
}

int TSortWordStringList::Compare(std::string_view Item, std::string_view S) const
{
    return AnsiCompareText(Item, S);
}

int TScoredWordStringList::Compare(std::string_view Item, std::string_view S) const
{
    return withoutScore(Item).compare(withoutScore(S));
}
