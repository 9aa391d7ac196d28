#pragma once

// A general string list with one object per item, for lists whose items
// carry data: clue-database keys with their starters, find-word matches
// with their weights.

#include "strings.h"

struct StringItem
{
    std::string string;
    void *object = nullptr;
};

// Sorted, it ignores the addition of a string already present.
class TStringList : public StringArray<StringItem>
{
public:
    int Add(std::string_view S) override;
    int AddObject(std::string_view S, void *Object) override;
    void *GetObject(int Index) const override;
    void PutObject(int Index, void *Object) override;
    void Clear() override;

protected:
    // The class's order; the base class uses the user's collation.
    int Compare(std::string_view Item, std::string_view S) const override;
};

// Clue-database keys and entry lines: ordered by CompareText, the same on
// every machine whatever the user's locale.
class TNonAnsiStringList : public TStringList
{
protected:
    int Compare(std::string_view Item, std::string_view S) const override;
};

// Items are owned strings, so this list keeps a private copy of what it is
// given even when the caller reuses its buffer.
class TMemStringList : public TStringList
{
};
