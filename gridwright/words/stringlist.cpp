/*
 * Items are appended, or in a sorted list inserted where Find places them; a string a sorted list
 * already holds returns its existing index and keeps its old object.
 */
#include "stringlist.h"

int TStringList::Add(std::string_view S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(std::string_view S, void *Object)
{
    int position = GetCount();
    if (Sorted && Find(S, position))
        return position;
    Items.insert(Items.begin() + position, StringItem { std::string(S), Object });
    return position;
}

void *TStringList::GetObject(int Index) const
{
    // at() throws std::out_of_range for a bad index.
    return Items.at(Index).object;
}

void TStringList::PutObject(int Index, void *Object)
{
    Items.at(Index).object = Object;
}

void TStringList::Clear()
{
    Items.clear();
}

int TStringList::Compare(std::string_view Item, std::string_view S) const
{
    return AnsiCompareText(Item, S);
}

int TNonAnsiStringList::Compare(std::string_view Item, std::string_view S) const
{
    return CompareText(Item, S);
}
