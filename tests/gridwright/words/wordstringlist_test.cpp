/*
 * Tests the string-list classes and the two case-insensitive comparisons they sort by. Each test
 * builds a list, unsorted or made sorted by sortedList() before its first Add, feeds it strings
 * and reads the whole contents back through items() to compare with an expected vector. The cases
 * cover ordering and duplicate rejection per class, Find's insert position, Delete ignoring bad
 * indexes, capacity growth and release, object storage and copying of the caller's buffer.
 */
#include "gridwright/words/stringlist.h"
#include "gridwright/words/wordstringlist.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Appends the score as one trailing byte, so scored("CAT", 90) is the three letters followed by a
// byte of value 90; scores must fit in a char, and these tests use 1 to 100.
std::string scored(std::string_view word, int score)
{
    return std::string(word) + char(score);
}

// Copying through Count() and Get() lets one EXPECT_EQ compare the whole list and print both sides
// when they differ.
std::vector<std::string> items(const TStrings &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Get(i));
    return out;
}

// Sorted is set before anything is added, so every later Add takes the sorted path; the unique_ptr
// lets a derived list sit in a TWordStringList member.
template<class List> std::unique_ptr<List> sortedList()
{
    auto list = std::make_unique<List>();
    list->Sorted = true;
    return list;
}

} // namespace

TEST(CompareTextTest, FoldsOnlyAsciiLettersAndComparesUnsignedBytes)
{
    struct Case
    {
        std::string a, b;
        int sign;
    };
    // Only the sign is checked: "\xE9" against "\xC9" gives 1 because 0xE9 > 0xC9 unfolded, and
    // "A_" against "AB" gives 1 because '_' (95) is above 'B' (66).
    const Case cases[] = {
        { "abc", "ABC", 0 }, { "a", "B", -1 },      { "Z", "a", 1 }, { "CAT", "CATS", -1 },
        { "", "A", -1 },     { "\xE9", "\xC9", 1 }, // accented letters are not folded
        { "\xE9", "Z", 1 }, // bytes above 127 compare unsigned
        { "A_", "AB", 1 },
    };
    for (const Case &c : cases) {
        const int r = CompareText(c.a, c.b);
        // CompareText promises only a sign, so r is reduced to -1, 0 or 1; a result of 32 becomes
        // 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(AnsiCompareTextTest, IgnoresCaseIncludingAccentedLetters)
{
    EXPECT_EQ(AnsiCompareText("cat", "CAT"), 0);
    // Unlike CompareText, the accented lower- and upper-case bytes count as equal here.
    EXPECT_EQ(AnsiCompareText("\xE9t\xE9", "\xC9T\xC9"), 0);
    EXPECT_LT(AnsiCompareText("CAT", "cats"), 0);
    EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
}

// Each class orders a sorted list by its own comparison, whatever order the
// strings arrive in; the append shortcut must not break that order.
TEST(WordStringListTest, SortedAddKeepsTheClassOrderWithoutDuplicates)
{
    struct Case
    {
        const char *name;
        std::unique_ptr<TWordStringList> list;
        std::vector<std::string> adds;
        std::vector<std::string> expected;
    };
    // In the scored case, CAT with score 5 is refused because CAT with 90 is already there, so
    // equality ignores the score byte; CA sorts before CAT before CATS whatever the scores. In the
    // display case "apple\t9" equals "Apple\t9", so only the first one kept is listed.
    Case cases[] = {
        { "case-insensitive words",
          sortedList<TWordStringList>(),
          { "Banana", "apple", "BANANA", "cherry" },
          { "apple", "Banana", "cherry" } },
        { "scored words: word before its longer words whatever the scores",
          sortedList<TScoredWordStringList>(),
          { scored("CATS", 10), scored("CAT", 90), scored("CAT", 5), scored("CA", 100) },
          { scored("CA", 100), scored("CAT", 90), scored("CATS", 10) } },
        { "scored words arriving in order",
          sortedList<TScoredWordStringList>(),
          { scored("ANT", 50), scored("BEE", 50), scored("BEE", 70), scored("COW", 1) },
          { scored("ANT", 50), scored("BEE", 50), scored("COW", 1) } },
        { "display lines in the user's collation",
          sortedList<TSortWordStringList>(),
          { "zebra\t5", "Apple\t9", "apple\t9", "mango\t1" },
          { "Apple\t9", "mango\t1", "zebra\t5" } },
        { "private copies", sortedList<TMemWordStringList>(), { "B", "A" }, { "A", "B" } },
    };
    for (Case &c : cases) {
        for (const std::string &s : c.adds)
            c.list->Add(s);
        EXPECT_EQ(items(*c.list), c.expected) << c.name;
    }
}

TEST(WordStringListTest, AddingAnEqualItemReturnsItsIndex)
{
    // CAT with another score is the same scored word, also when it is last.
    for (bool catIsLast : { true, false }) {
        auto list = sortedList<TScoredWordStringList>();
        list->Add(scored("BAT", 40));
        list->Add(scored("CAT", 30));
        if (!catIsLast)
            list->Add(scored("DOG", 20));
        const int count = list->Count();
        // Add returns the index of the equal item instead of inserting; catIsLast checks the same
        // answer when CAT is the last item, where an append shortcut would apply.
        EXPECT_EQ(list->Add(scored("CAT", 70)), 1) << catIsLast;
        EXPECT_EQ(list->Count(), count);
        // The stored string keeps its first score, 30, not the 70 offered.
        EXPECT_EQ(list->Get(1), scored("CAT", 30));
        int index = -1;
        EXPECT_TRUE(list->Find(scored("CAT", 70), index));
        EXPECT_EQ(index, 1);
        EXPECT_EQ(list->IndexOf(scored("CAT", 99)), 1);
    }
}

TEST(WordStringListTest, UnsortedAddAlwaysAppends)
{
    TWordStringList list;
    EXPECT_EQ(list.Add("B"), 0);
    EXPECT_EQ(list.Add("A"), 1);
    EXPECT_EQ(list.Add("B"), 2);
    EXPECT_EQ(items(list), (std::vector<std::string> { "B", "A", "B" }));
    // Unsorted lookup is a linear, case-insensitive search for the first.
    EXPECT_EQ(list.IndexOf("b"), 0);
    EXPECT_EQ(list.IndexOf("C"), -1);
}

TEST(WordStringListTest, FindGivesTheInsertPositionWhenAbsent)
{
    auto list = sortedList<TWordStringList>();
    int index = -1;
    EXPECT_FALSE(list->Find("M", index));
    // On an empty list Find reports false with insert position 0.
    EXPECT_EQ(index, 0);

    for (const char *s : { "D", "H", "P" })
        list->Add(s);
    struct Case
    {
        const char *s;
        bool found;
        int index;
    };
    // "E" falls between D (0) and H (1), so it would go in at 1; "Z" goes after P, at 3, which
    // equals Count().
    const Case cases[] = {
        { "A", false, 0 }, { "d", true, 0 }, { "E", false, 1 }, { "P", true, 2 }, { "Z", false, 3 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(list->Find(c.s, index), c.found) << c.s;
        EXPECT_EQ(index, c.index) << c.s;
        EXPECT_EQ(list->IndexOf(c.s), c.found ? c.index : -1) << c.s;
    }
}

TEST(WordStringListTest, DeleteIgnoresIndexesOutsideTheList)
{
    TWordStringList list;
    for (const char *s : { "A", "B", "C" })
        list.Add(s);
    list.Delete(-1);
    list.Delete(3);
    EXPECT_EQ(list.Count(), 3);
    list.Delete(2);
    EXPECT_EQ(items(list), (std::vector<std::string> { "A", "B" }));
}

TEST(WordStringListTest, GrowsInStepsAndClearReleasesStorage)
{
    TWordStringList list;
    list.Clear(); // an empty list stays as it is
    EXPECT_EQ(list.Capacity(), 0);
    list.Add("W0");
    // The first Add grows capacity from 0 to 200; the 201st Add below grows it to 400, a step of
    // 200.
    EXPECT_EQ(list.Capacity(), 200);
    for (int i = 1; i < 200; ++i)
        list.Add("W");
    EXPECT_EQ(list.Capacity(), 200);
    list.Add("W200");
    EXPECT_EQ(list.Capacity(), 400);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(WordStringListTest, AddStringsReservesRoomForTheWholeSourceFirst)
{
    TWordStringList source;
    for (const char *s : { "E", "D", "C", "B", "A" })
        source.Add(s);
    auto list = sortedList<TWordStringList>();
    list->SetCapacity(200);
    list->AddStrings(source);
    // AddStrings adds the source's count (5) to the capacity already set (200) rather than growing
    // in steps.
    EXPECT_EQ(list->Capacity(), 205);
    // The list's own Add applies, so a sorted list stays sorted.
    EXPECT_EQ(items(*list), (std::vector<std::string> { "A", "B", "C", "D", "E" }));
}

TEST(WordStringListTest, KeepsNoObjects)
{
    TWordStringList list;
    int object = 0;
    list.AddObject("A", &object);
    list.PutObject(0, &object);
    // This class drops objects: both AddObject and PutObject leave GetObject returning nullptr.
    EXPECT_EQ(list.GetObject(0), nullptr);
    EXPECT_EQ(list.Get(0), "A");
}

TEST(WordStringListTest, StoredStringsDoNotChangeWhenTheCallersBufferIsReused)
{
    TMemWordStringList words;
    TMemStringList matches;
    char buffer[] = "CAT";
    words.Add(buffer);
    matches.Add(buffer);
    // Changing the buffer after Add must not alter stored strings, so both lists hold their own
    // copies.
    buffer[0] = 'B';
    words.Add(buffer);
    matches.Add(buffer);
    EXPECT_EQ(items(words), (std::vector<std::string> { "CAT", "BAT" }));
    EXPECT_EQ(items(matches), (std::vector<std::string> { "CAT", "BAT" }));
}

TEST(StringListTest, KeepsObjectsWithTheirStrings)
{
    TStringList list;
    list.Sorted = true;
    int one = 1, two = 2;
    list.AddObject("b", &two);
    list.AddObject("a", &one);
    // "B" equals "b" ignoring case, so the index of "b" comes back and "b" keeps &two.
    EXPECT_EQ(list.AddObject("B", &one), 1); // present: ignored
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetObject(0), &one);
    EXPECT_EQ(list.GetObject(1), &two);
    list.Delete(0);
    // Deleting index 0 moves the object along with its string.
    EXPECT_EQ(list.GetObject(0), &two);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 1);
}

TEST(StringListTest, NonAnsiListOrdersByBytesNotByTheLocale)
{
    // CompareText puts '_' (95) after 'B' (66); a locale collation would
    // put punctuation first.
    TNonAnsiStringList keys;
    keys.Sorted = true;
    for (const char *s : { "A_", "ab", "AC" })
        keys.Add(s);
    // '_' sorts after 'C' by byte value once the letters are folded, so "A_" comes last.
    EXPECT_EQ(items(keys), (std::vector<std::string> { "ab", "AC", "A_" }));
    int index = -1;
    EXPECT_TRUE(keys.Find("AB", index));
    EXPECT_EQ(index, 0);
    // IndexOf folds case, so "a_" finds "A_" at index 2.
    EXPECT_EQ(keys.IndexOf("a_"), 2);
}
