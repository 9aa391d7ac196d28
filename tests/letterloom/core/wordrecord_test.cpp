#include "letterloom/core/llround.h"
#include "letterloom/core/wordrecord.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

QByteArray field(const char *text, int length)
{
    QByteArray b(text);
    b.append(length - b.size(), ' ');
    return b;
}

TEST(WordRecordCodec, EncodesFixedFields)
{
    struct Case
    {
        const char *name;
        QString word;
        QString definition;
        QByteArray wordBytes;
        QByteArray definitionBytes;
    };
    const QString longDef = QString(130, QLatin1Char('d'));
    const QList<Case> cases = {
        { "padding", QStringLiteral("CAT"), QStringLiteral("a small pet"), field("CAT", 11),
          field("a small pet", 120) },
        { "word cut to 11", QStringLiteral("ABCDEFGHIJKLMN"), QString(), QByteArray("ABCDEFGHIJK"),
          field("", 120) },
        { "definition cut to 120", QStringLiteral("X"), longDef, field("X", 11),
          QByteArray(120, 'd') },
        { "code page 1252", QString::fromUtf8("CAFÉ"), QString::fromUtf8("€5 – naïve"),
          field("CAF\xC9", 11),
          field("\x80"
                "5 \x96 na\xEFve",
                120) },
        { "multi-line definition", QStringLiteral("TWO"), QStringLiteral("line one\r\nline two"),
          field("TWO", 11), field("line one\r\nline two", 120) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = WordRecord { c.word, c.definition, WordRecord::Live }.encode();
        ASSERT_EQ(bytes.size(), WordRecord::Size);
        EXPECT_EQ(bytes.first(11), c.wordBytes);
        EXPECT_EQ(bytes.sliced(11, 120), c.definitionBytes);
        EXPECT_EQ(bytes.sliced(131), QByteArray(2, '\0'));

        const WordRecord back = WordRecord::decode(bytes);
        EXPECT_EQ(back.Word, c.word.left(11));
        EXPECT_EQ(back.Definition, c.definition.left(120));
        EXPECT_FALSE(back.isDeleted());
    }
}

TEST(WordRecordCodec, DeletedFlagIsLittleEndianMinusOne)
{
    WordRecord r { QStringLiteral("DOG"), QStringLiteral("barks"), WordRecord::DeletedFlag };
    const QByteArray bytes = r.encode();
    EXPECT_EQ(bytes.sliced(131), QByteArray("\xFF\xFF", 2));
    EXPECT_TRUE(WordRecord::decode(bytes).isDeleted());
    EXPECT_TRUE(WordRecord::isDeletedAt(bytes));
}

TEST(WordRecordCodec, DecodeTrimsSpacesOnlyAndPadsShortRecords)
{
    QByteArray bytes = field("  OWL", 11) + field("\tnight bird\r\n ", 120) + QByteArray(2, '\0');
    WordRecord r = WordRecord::decode(bytes);
    EXPECT_EQ(r.Word, QStringLiteral("OWL"));
    EXPECT_EQ(r.Definition, QStringLiteral("\tnight bird\r\n"));

    // A last record the file holds only in part: the rest reads as spaces
    // and a live flag.
    r = WordRecord::decode(QByteArray("EMU        flight", 17));
    EXPECT_EQ(r.Word, QStringLiteral("EMU"));
    EXPECT_EQ(r.Definition, QStringLiteral("flight"));
    EXPECT_FALSE(r.isDeleted());
}

// A record whole but for its flag reads with the flag its bytes begin; with
// no flag byte at all it is live, as padding the file with zeros makes it.
TEST(WordRecordCodec, ARecordCutInsideItsFlagKeepsItsFlag)
{
    const QByteArray live = WordRecord { "YOUTH", "the time of life", WordRecord::Live }.encode();
    const QByteArray deleted
        = WordRecord { "YOUTH", "the time of life", WordRecord::DeletedFlag }.encode();
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool deleted;
        QByteArray completion;
    } cases[] = {
        { "live less its last byte", live.chopped(1), false, QByteArray(1, '\0') },
        { "deleted less its last byte", deleted.chopped(1), true, QByteArray(1, char(0xff)) },
        { "live less both flag bytes", live.chopped(2), false, QByteArray(2, '\0') },
        { "deleted less both flag bytes", deleted.chopped(2), false, QByteArray(2, '\0') },
        { "whole", deleted, true, QByteArray() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WordRecord::isWholeButForFlag(c.bytes.size()) || c.bytes.size() == 133);
        const WordRecord r = WordRecord::decode(c.bytes);
        EXPECT_EQ(r.Word, QStringLiteral("YOUTH"));
        EXPECT_EQ(r.Definition, QStringLiteral("the time of life"));
        EXPECT_EQ(r.isDeleted(), c.deleted);
        EXPECT_EQ(WordRecord::flagCompletion(c.bytes), c.completion);
        EXPECT_EQ(WordRecord::isDeletedAt(c.bytes + c.completion), c.deleted);
    }
    // One byte of the definition missing: not whole.
    EXPECT_FALSE(WordRecord::isWholeButForFlag(live.size() - 3));
}

// Bytes fewer than a record are judged as the start of one: sound when a
// record could begin with them.
TEST(WordRecordCodec, FaultsOfWholeAndShortRecords)
{
    const QByteArray deleted = WordRecord { "OWL", "hoots", WordRecord::DeletedFlag }.encode();
    const QByteArray live = WordRecord { "OWL", "hoots", WordRecord::Live }.encode();
    QByteArray oddFlag = live;
    oddFlag[WordRecord::Size - 2] = 7;
    QByteArray halfDeleted = live;
    halfDeleted[WordRecord::Size - 2] = char(0xff);
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool sound;
    } cases[] = {
        { "live record", live, true },
        { "deleted record", deleted, true },
        { "flag FF 00", halfDeleted, false },
        { "flag 07 00", oddFlag, false },
        { "deleted record less its last byte", deleted.chopped(1), true },
        { "live record less its last byte", live.chopped(1), true },
        { "first flag byte 07 and no second", oddFlag.chopped(1), false },
        { "word and half a definition", live.left(70), true },
        { "three letters", "GNU", true },
        { "control character", "\x01", false },
        { "nothing", QByteArray(), true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WordRecord::faultOf(c.bytes).isEmpty(), c.sound) << c.name;
}

// The records in use are the whole ones and a last one whole but for its
// flag; a new record goes after them, over a last record that lacks part of
// its texts.
TEST(WordRecordCodec, UsedRecordsAndWhereANewOneGoes)
{
    const struct
    {
        qint64 size;
        int used;
        int next;
    } cases[] = {
        { 0, 0, 1 },
        { 133 * 5, 5, 6 },
        { 133 * 5 + 60, 5, 6 },
        { 133 * 5 + 70, 5, 6 }, // half a definition: left out, written over
        { 133 * 5 + 130, 5, 6 }, // one byte of the definition missing
        { 133 * 5 + 131, 6, 7 }, // no flag
        { 133 * 5 + 132, 6, 7 }, // half a flag
        { 66, 0, 1 },
        { 67, 0, 1 },
        { 199, 1, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(WordRecord::usedRecords(c.size), c.used);
        EXPECT_EQ(WordRecord::nextRecordNumber(c.size), c.next);
    }
}

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour)
{
    const struct
    {
        double value;
        long long expected;
    } cases[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 },  { 3.5, 4 },
                  { 2.4, 2 }, { 2.6, 3 }, { -0.5, 0 }, { -1.5, -2 } };
    for (const auto &c : cases)
        EXPECT_EQ(letterloom::roundHalfEven(c.value), c.expected) << c.value;
}

} // namespace
