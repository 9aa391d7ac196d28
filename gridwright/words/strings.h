#pragma once

// The string-list interface the word and clue code fills and reads: pattern
// matches, list displays, clue-database keys. Strings are bytes in the list's
// code page, exactly as stored.

#include <string>
#include <string_view>
#include <vector>

// Folds only 'a'..'z' to upper case and compares the rest as unsigned bytes;
// a string that is a prefix of another sorts first.
int CompareText(std::string_view a, std::string_view b);
// The user's locale collation, ignoring case.
int AnsiCompareText(std::string_view a, std::string_view b);

class TStrings
{
public:
    virtual ~TStrings() = default;

    virtual const std::string &Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Put(int Index, std::string_view S) = 0;
    virtual int Add(std::string_view S) = 0;
    // Lists without objects keep the string alone.
    virtual int AddObject(std::string_view S, void *Object);
    virtual void *GetObject(int Index) const;
    virtual void PutObject(int Index, void *Object);
    virtual void AddStrings(const TStrings &Source);
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    // The first item equal under AnsiCompareText, else -1.
    virtual int IndexOf(std::string_view S) const;

    int Count() const { return GetCount(); }
};

// Storage and order shared by the list classes: an array of items that
// each hold a string, and the one comparison a sorted list keeps them in.
template<class ItemType> class StringArray : public TStrings
{
public:
    // Set while the list is still empty: Add then keeps the items in
    // ascending order without duplicates and IndexOf uses Find.
    bool Sorted = false;

    const std::string &Get(int Index) const override { return Items.at(Index).string; }
    int GetCount() const override { return int(Items.size()); }
    // Does not re-sort: a sorted list stays sorted only when like replaces like.
    void Put(int Index, std::string_view S) override { Items.at(Index).string = S; }

    // A negative index (IndexOf's "not found") does nothing.
    void Delete(int Index) override
    {
        if (Index >= 0 && Index < GetCount())
            Items.erase(Items.begin() + Index);
    }

    int IndexOf(std::string_view S) const override
    {
        if (!Sorted)
            return TStrings::IndexOf(S);
        int index;
        return Find(S, index) ? index : -1;
    }

    // True when an item compares equal (Index is its position), else false
    // with Index where S would go.
    bool Find(std::string_view S, int &Index) const
    {
        int lo = 0;
        int hi = GetCount() - 1;
        bool found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int c = Compare(Items[mid].string, S);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    found = true;
                    lo = mid;
                }
            }
        }
        Index = lo;
        return found;
    }

protected:
    virtual int Compare(std::string_view Item, std::string_view S) const = 0;

    std::vector<ItemType> Items;
};
