/*
 * Checks a writer that turns a QTextDocument into an RTF byte stream (writeRtf, appendRtfText) and
 * a reader that inserts RTF at a text cursor (insertRtf), alone and against each other. Documents
 * are built run by run from a shared sample list, written, read back into fresh documents, and
 * compared by rawText() for characters and describe() for formatting. Other tests pin the exact
 * bytes of escaped text and the shape of the stream, read a stream in an older writer's style, and
 * feed the reader damaged, truncated and randomly mutated input that it must come back from.
 */
#include "platform/codepage.h"
#include "platform/rtfformat.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace platform;

// Text compared as UTF-8, so failures print readably.
std::string u8(const QString &s)
{
    return s.toStdString();
}

namespace {

// One line per run of equally formatted text, paragraphs separated by "|",
// so two documents compare as text and formatting in one string.
QString describe(const QTextDocument &doc)
{
    // last is declared inside the paragraph loop, so each paragraph opens with its attribute
    // bracket; within it a bracket is added only when the attributes change, e.g. "[Arial 10]Plain
    // [Arial 10 b]bold[Arial 10] ".
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QString last;
        if (block != doc.begin())
            out += "|";
        if (block.blockFormat().alignment() & Qt::AlignHCenter)
            out += "<centre>";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            // resolve() fills what the run leaves unset from the document's default font, so a run
            // with no family or size still shows the default, such as "Arial 10" after build().
            const QFont font = c.font().resolve(doc.defaultFont());
            QString attrs = font.family() + " " + QString::number(font.pointSizeF());
            if (font.bold())
                attrs += " b";
            if (font.italic())
                attrs += " i";
            if (font.underline())
                attrs += " u";
            if (font.strikeOut())
                attrs += " s";
            // Colours appear only where the run sets them, so an explicit colour and no colour
            // describe differently.
            if (c.hasProperty(QTextFormat::ForegroundBrush))
                attrs += " fg" + c.foreground().color().name();
            if (c.hasProperty(QTextFormat::BackgroundBrush))
                attrs += " bg" + c.background().color().name();
            if (c.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                attrs += " sup";
            if (c.verticalAlignment() == QTextCharFormat::AlignSubScript)
                attrs += " sub";
            if (attrs != last)
                out += "[" + attrs + "]";
            out += f.text();
            last = attrs;
        }
    }
    return out;
}

// The text with paragraphs joined by line feeds and every other character as
// it stands (toPlainText() would turn line separators and no-break spaces
// into plain ones).
QString rawText(const QTextDocument &doc)
{
    QStringList paragraphs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        paragraphs << block.text();
    return paragraphs.join('\n');
}

// Inserts at the start of an empty document; insertRtf must report success, and the text read is
// returned for the cases that check it.
QString readIntoNew(QTextDocument &doc, const QByteArray &rtf)
{
    QTextCursor cursor(&doc);
    EXPECT_TRUE(insertRtf(cursor, rtf));
    return rawText(doc);
}

// Builds a document run by run.
struct Run
{
    QString text;
    std::function<void(QTextCharFormat &)> format;
};

// The default font is fixed to Arial 10 so describe() has the same base on both sides of a round
// trip; a run of exactly "\n" starts a new paragraph instead of inserting text, so two in a row
// leave an empty one.
void build(QTextDocument &doc, const QList<Run> &runs)
{
    QFont base("Arial");
    base.setPointSize(10);
    doc.setDefaultFont(base);
    QTextCursor cursor(&doc);
    for (const Run &run : runs) {
        if (run.text == "\n") {
            cursor.insertBlock();
            continue;
        }
        QTextCharFormat f;
        if (run.format)
            run.format(f);
        cursor.insertText(run.text, f);
    }
}

// Braces that open and close groups, skipping escaped ones and \'hh.
int groupBalance(const QByteArray &rtf, bool *neverNegative)
{
    int depth = 0;
    *neverNegative = true;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        if (rtf[i] == '}' && --depth < 0)
            *neverNegative = false;
    }
    return depth;
}

QByteArray lastControlWord(const QByteArray &rtf)
{
    // From the last backslash, takes the letters after it: for a stream ending "\par\n}\n" this
    // gives "\par".
    const qsizetype slash = rtf.lastIndexOf('\\');
    qsizetype end = slash + 1;
    while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
        ++end;
    return rtf.mid(slash, end - slash);
}

const QList<QPair<const char *, QList<Run>>> &sampleDocuments()
{
    // Built once on first use; each entry pairs a name for the trace with the runs for build().
    static const QList<QPair<const char *, QList<Run>>> docs = {
        { "plain", { { "A plain clue", {} } } },
        { "bold word",
          { { "One ", {} },
            { "bold", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); } },
            { " word", {} } } },
        { "italic, underline, strike",
          { { "it", [](QTextCharFormat &f) { f.setFontItalic(true); } },
            { "ul", [](QTextCharFormat &f) { f.setFontUnderline(true); } },
            { "st", [](QTextCharFormat &f) { f.setFontStrikeOut(true); } } } },
        { "colour and highlight",
          { { "red", [](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); } },
            { "marked", [](QTextCharFormat &f) { f.setBackground(QColor(255, 255, 0)); } },
            { "blue", [](QTextCharFormat &f) { f.setForeground(QColor(0, 0, 255)); } } } },
        { "sizes and fonts",
          { { "big", [](QTextCharFormat &f) { f.setFontPointSize(18); } },
            { "half", [](QTextCharFormat &f) { f.setFontPointSize(9.5); } },
            { "serif", [](QTextCharFormat &f) { f.setFontFamilies({ "Times New Roman" }); } } } },
        { "super and subscript",
          { { "x", {} },
            { "2",
              [](QTextCharFormat &f) {
                  f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
              } },
            { "H", {} },
            { "2",
              [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); } },
            { "O", {} } } },
        { "outside code page 1252",
          { { QString::fromUtf8("Жар-птица, ελα, 🦉 and 5×3 – “ok”"), {} } } },
        { "escapes, tabs and breaks",
          { { QString::fromUtf8("a{b}c\\d\te") + QChar(QChar::LineSeparator) + "f", {} },
            { "\n", {} },
            { "second paragraph", {} },
            { "\n", {} },
            { "\n", {} },
            { "after an empty one", {} } } },
        { "empty", {} },
    };
    return docs;
}

} // namespace

TEST(RtfWriter, EscapesTextByteForByteLikeTheRichTextHelpers)
{
    const struct
    {
        QString text;
        int codePage;
        QByteArray expected;
    } cases[] = {
        { "plain {braces} stay", 1252, "plain \\{braces\\} stay" },
        { "back\\slash", 1252, "back\\\\slash" },
        { QString::fromUtf8("‘’“”•–—"), 1252,
          "\\lquote \\rquote \\ldblquote \\rdblquote \\bullet \\endash \\emdash " },
        { QString::fromUtf8("café€"), 1252, "caf\\'e9\\'80" },
        { QString::fromUtf8("Ж"), 1252, "\\u1046?" },
        { QString::fromUtf8("Ж"), 1251, "\\'c6" },
        { QString::fromUtf8("🦉"), 1252, "\\u-10178?\\u-8823?" },
        { "tab\there", 1252, "tab\\tab here" },
    };
    for (const auto &c : cases) {
        QByteArray out;
        appendRtfText(out, c.text, CodePage(c.codePage));
        EXPECT_EQ(out, c.expected) << c.text.toStdString();
    }
}

TEST(RtfWriter, StreamHasTheShapeClueStorageCutsApart)
{
    for (const auto &[name, runs] : sampleDocuments()) {
        SCOPED_TRACE(name);
        QTextDocument doc;
        build(doc, runs);
        const QByteArray rtf = writeRtf(doc);
        ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.constData();
        const qsizetype table = rtf.indexOf("{\\fonttbl");
        ASSERT_GE(table, 0);
        // Exactly one "\pard", in front of all text, when paragraphs share one format.
        const qsizetype pard = rtf.indexOf("\\pard");
        EXPECT_GT(pard, table);
        EXPECT_EQ(rtf.indexOf("\\pard", pard + 1), -1) << rtf.constData();
        // "\pard" is five bytes, so pard + 5 is the byte right after it; a backslash there means
        // another control word, not text, comes next.
        EXPECT_TRUE(rtf.at(pard + 5) == '\\') << "text must not follow \\pard directly";
        // The last control word is the paragraph mark, then the document ends
        // with its closing brace and one more character.
        EXPECT_EQ(lastControlWord(rtf), QByteArray("\\par"));
        EXPECT_TRUE(rtf.endsWith("\\par\n}\n")) << rtf.constData();
        bool neverNegative = false;
        // Depth must return to 0 and never drop below it on the way, so no closing brace ends a
        // group that was never opened.
        EXPECT_EQ(groupBalance(rtf, &neverNegative), 0);
        EXPECT_TRUE(neverNegative);
    }
}

TEST(RtfRoundTrip, TextAndFormattingSurviveWriteAndRead)
{
    for (const auto &[name, runs] : sampleDocuments()) {
        SCOPED_TRACE(name);
        QTextDocument doc;
        build(doc, runs);
        QTextDocument back;
        back.setDefaultFont(QFont("Courier", 30)); // must not leak into the result
        readIntoNew(back, writeRtf(doc));
        EXPECT_EQ(u8(rawText(back)), u8(rawText(doc)));
        // describe() resolves fonts against each document's own default, so a run the reader left
        // without an explicit family or size would show Courier 30 here and fail.
        EXPECT_EQ(u8(describe(back)), u8(describe(doc)));
        // A second round changes nothing at all.
        QTextDocument again;
        readIntoNew(again, writeRtf(back));
        // Writing what was read must reproduce the same bytes: write and read reach a fixed point
        // after one round.
        EXPECT_EQ(writeRtf(again).toStdString(), writeRtf(back).toStdString());
    }
}

TEST(RtfRoundTrip, ParagraphFormatSurvives)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertText("left");
    cursor.insertBlock(centred);
    cursor.insertText("centred");
    QTextBlockFormat tabbed;
    // A left margin of 24 with an indent of -24 makes a hanging first line; the right tab at 36
    // must come back with both its type and its position.
    tabbed.setLeftMargin(24);
    tabbed.setTextIndent(-24);
    tabbed.setTabPositions({ QTextOption::Tab(36, QTextOption::RightTab) });
    cursor.insertBlock(tabbed);
    cursor.insertText("1\tindented");

    QTextDocument back;
    readIntoNew(back, writeRtf(doc));
    ASSERT_EQ(back.blockCount(), 3);
    // The first paragraph was never given an alignment, so it must come back left-aligned, not
    // with the centring of the next.
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(back.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    const QTextBlockFormat last = back.lastBlock().blockFormat();
    EXPECT_EQ(last.leftMargin(), 24);
    EXPECT_EQ(last.textIndent(), -24);
    ASSERT_EQ(last.tabPositions().size(), 1);
    EXPECT_EQ(last.tabPositions()[0].type, QTextOption::RightTab);
    EXPECT_EQ(last.tabPositions()[0].position, 36);
}

// As an older rich-edit control wrote clues into existing puzzles.
TEST(RtfReader, ReadsWhatAnOlderRichEditWrote)
{
    const QByteArray old
        = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
          "{\\f1\\froman\\fprq2\\fcharset204{\\*\\panose 02020603050405020304}Times CYR;}}\r\n"
          "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
          "{\\*\\generator Riched20 5.50.99.2014;}\\viewkind4\\uc1\\pard\\lang2057\\f0\\fs20 "
          "Plain \\b bold\\b0  \\i it\\i0  \\ul ul\\ulnone  \\cf1 red\\cf0  \\up6 up\\up0  "
          "\\dn6 dn\\dn0  \\protect pr\\protect0  \\highlight1 hi\\highlight0\\par\r\n"
          "\\pard\\qc\\f1\\'c6\\'e8\\u1078?\\tab x\\line y\\~z\\-w\\_v \\bullet  \\uc2\\u1078??"
          "\\par\r\n"
          "\\pard{\\pict\\wmetafile8\\picw10\\pich10 0100090000ff}"
          "{\\object\\objemb{\\*\\objdata 0102}{\\result ob}}\\f0 end\\par\r\n"
          "\\par\r\n}\r\n";
    QTextDocument doc;
    readIntoNew(doc, old);
    // The control symbols become characters: \tab a tab, \line U+2028, \~ a no-break space, \- a
    // soft hyphen, \_ a non-breaking hyphen, \bullet •. The final \par before the closing brace
    // leaves an empty last paragraph.
    EXPECT_EQ(u8(rawText(doc)),
              ("Plain bold it ul red up dn pr hi\nЖиж\tx\u2028y\u00a0z\u00adw"
               "\u2011v • ж\nend\n"));
    // \protect changes nothing shown, so "pr" has no attribute of its own, while \highlight1 takes
    // colour 1 of the table as background.
    EXPECT_EQ(u8(describe(doc)),
              std::string("[Arial 10]Plain [Arial 10 b]bold[Arial 10] [Arial 10 i]it[Arial 10] "
                          "[Arial 10 u]ul[Arial 10] [Arial 10 fg#ff0000]red[Arial 10] "
                          "[Arial 10 sup]up[Arial 10] [Arial 10 sub]dn[Arial 10] pr "
                          "[Arial 10 bg#ff0000]hi"
                          "|<centre>[Times CYR 10]Жиж\tx\u2028y\u00a0z\u00adw\u2011v • ж"
                          "|[Arial 10]end|"));

    // Written again, the font table keeps the entries word for word, and the
    // Cyrillic font's text goes out in its own code page.
    const QByteArray rtf = writeRtf(doc);
    std::cerr << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\f0\\fswiss\\fcharset0 Arial;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\froman\\fprq2\\fcharset204{\\*\\panose 02020603050405020304}"
                             "Times CYR;}"));
    EXPECT_TRUE(rtf.contains("\\'c6\\'e8\\'e6")) << rtf.constData();
}

TEST(RtfReader, DamagedInputNeverCrashesOrHangs)
{
    // The expected "a c" means the b inside the far-too-deep nesting is dropped while the text
    // around it survives.
    const QByteArray deep
        = "{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + " c}";
    const struct
    {
        const char *name;
        QByteArray rtf;
        QString text;
    } cases[] = {
        { "nesting far too deep", deep, "a c" },
        { "surplus closing braces end the document", "{\\rtf1 ab}}} more}", "ab" },
        { "closing braces never come", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 open{\\b bold",
          "openbold" },
        { "cut inside a font table", "{\\rtf1{\\fonttbl{\\f0\\fswiss Ari", "" },
        { "cut after a backslash", "{\\rtf1 text\\", "text" },
        { "cut inside \\'", "{\\rtf1 x\\'e", "x" },
        { "bad hex digits", "{\\rtf1 x\\'zzy}", "xzzy" },
        { "binary data longer than the input", "{\\rtf1 a\\bin999999999 {}{}}", "a" },
        { "binary data skipped", "{\\rtf1 a\\bin3 {}\\ c}", "a c" },
        { "huge and negative parameters",
          "{\\rtf1\\fs99999999999999\\f-5\\cf77777\\li-2147483648 x\\uc999999\\u-99999999?y z}",
          QString("x") + QChar(char16_t(-99999999 % 65536 + 65536)) },
        { "unicode skip stops at a group end", "{\\rtf1\\uc3 {\\u1078?}b}",
          QString::fromUtf8("жb") },
        { "font number not in the table", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f9 q}", "q" },
        { "colour index past the table", "{\\rtf1{\\colortbl;}\\cf5\\highlight9 q}", "q" },
        { "control word longer than any real one",
          "{\\rtf1 " + QByteArray(1000, 'a').prepend('\\') + " z}", "z" },
        { "\\u without a number", "{\\rtf1 a\\u b}", "ab" },
        { "empty", "{\\rtf1}", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        EXPECT_EQ(u8(readIntoNew(doc, c.rtf)), u8(c.text));
    }
}

TEST(RtfReader, PlainTextIsNotRichText)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // Input without the RTF header, and empty input, is refused: insertRtf returns false and the
    // document stays empty.
    EXPECT_FALSE(insertRtf(cursor, "just {text}"));
    EXPECT_FALSE(insertRtf(cursor, ""));
    EXPECT_TRUE(doc.isEmpty());
}

TEST(RtfReader, InsertsIntoALineWithoutBreakingIt)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Hello world!");
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    // The selection "world", positions 6 to 11, is replaced; the \par and \qc in the RTF must
    // neither split the line nor centre it.
    insertRtf(cursor, "{\\rtf1\\pard\\qc{\\b there}\\par\n}");
    EXPECT_EQ(doc.toPlainText(), "Hello there!");
    EXPECT_EQ(doc.blockCount(), 1);
    // The line keeps its own paragraph format.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The cursor ends after the inserted "there": 6 + 5 = 11.
    EXPECT_EQ(cursor.position(), 11);
}

// An outside reader must see the same text in what we write.
TEST(RtfWriter, OutsideReaderSeesTheSameText)
{
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";
    QTextDocument doc;
    build(doc,
          { { "Plain and ", {} },
            { "bold", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); } },
            { QString::fromUtf8(" café – {naïve} back\\slash"), {} },
            { "\n", {} },
            { "Second line", [](QTextCharFormat &f) { f.setFontItalic(true); } } });
    QTemporaryDir dir;
    const QString path = dir.filePath("out.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeRtf(doc));
    file.close();

    QProcess p;
    // The converter writes HTML for the file to standard output; the test fails if it takes more
    // than 20 seconds.
    p.start(unrtf, { "--html", path });
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(html.contains("<b>bold</b>")) << html.toStdString();
    QTextDocument seen;
    // Read through Qt's HTML parser so the plain text compares whatever markup the converter
    // chose.
    seen.setHtml(html);
    EXPECT_EQ(u8(seen.toPlainText().trimmed()),
              "Plain and bold café – {naïve} back\\slash\nSecond line");
}

// Bytes flipped, dropped and repeated at random (fixed seed) in a real
// document: the reader must come back every time, with no more characters
// than the input had bytes.
TEST(RtfReader, MutatedDocumentsAreReadSafely)
{
    QTextDocument source;
    build(source,
          { { "Mixed ", {} },
            { "bold", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); } },
            { QString::fromUtf8(" Жар {x} \\ – é"), {} },
            { "\n", {} },
            { "red", [](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); } } });
    const QByteArray original = writeRtf(source);
    // Bytes that matter most to RTF syntax; sizeof minus 1 leaves out the array's terminating NUL.
    const char specials[] = "{}\\'0123456789 ;uf*";
    // A fixed seed makes every run apply the same edits, so a failing round can be repeated.
    std::mt19937 random(20261214);
    for (int round = 0; round < 2000; ++round) {
        QByteArray rtf = original;
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits && !rtf.isEmpty(); ++e) {
            const qsizetype at = qsizetype(random() % rtf.size());
            // One of three edits per step: overwrite one byte with a special, remove 1 to 4 bytes,
            // or insert a copy of the 1 to 6 bytes starting at the same place.
            switch (random() % 3) {
            case 0:
                rtf[at] = specials[random() % (sizeof(specials) - 1)];
                break;
            case 1:
                rtf.remove(at, qsizetype(1 + random() % 4));
                break;
            default:
                rtf.insert(at, rtf.mid(at, qsizetype(1 + random() % 6)));
                break;
            }
        }
        QTextDocument doc;
        QTextCursor cursor(&doc);
        insertRtf(cursor, rtf);
        // characterCount() includes the final paragraph separator, hence the + 1: the reader may
        // drop bytes but never produce more characters than it was given.
        ASSERT_LE(doc.characterCount(), rtf.size() + 1) << rtf.constData();
    }
}
