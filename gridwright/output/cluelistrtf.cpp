/*
 * Builds rich-text clue, answer, explanation and fill-in lists of a puzzle and puts them on the
 * clipboard. TRtfListWriter writes one list per call. Its constructor turns the grid's clue layout
 * and font into control-word strings, run picks the numbering scheme, and each entry writes a
 * label group and its text. Each entry also remembers where its trailing separator or comma went,
 * so that endList can mend the last one. GetRtfHeader supplies the font table and the clue font's
 * index, ClueListDocument wraps the list in it, and the clipboard gets both rich text and a
 * plain-text rendering.
 */
#include "cluelistrtf.h"

#include "gridrender.h"
#include "outputkind.h"
#include "puzzlewords.h"

#include "gridwright/clues/cluetext.h"
#include "gridwright/clues/links.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"

#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Clues in one paragraph are separated by an en dash; a rich clue brings
// its own blank before its closing group.
const QByteArray OneParaSeparator = " \\endash  ";
// endList also knows this form when it replaces the last separator of a list.
const QByteArray RichOneParaSeparator = " \\endash ";
const QByteArray ParagraphSeparator = "\\par";
// Joins the entries of one line under position numbering, and is the ending endList gives a
// one-paragraph clue list.
const QByteArray RowSeparator = ". ";

bool isLetter(char c)
{
    // ASCII letters only, as control-word names are.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A control word of rich-text source: where it starts, how long it is with
// its parameter and the blank that ends it, and its name.
struct ControlWord
{
    qsizetype pos = -1;
    qsizetype length = 0;
    QByteArray name;
};

// The control words of the text, in order, read as a reader reads them, so
// that an escaped backslash followed by letters is not taken for one.
QList<ControlWord> controlWords(const QByteArray &text)
{
    QList<ControlWord> words;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the end reads as nothing.
        if (text[i] != '\\' || i + 1 >= text.size())
            continue;
        if (!isLetter(text[i + 1])) {
            // A hex escape (backslash, quote, two digits) is passed over whole, with the loop's
            // increment adding the last byte. Any other control symbol, such as an escaped
            // backslash, is passed over as two bytes, so letters after it stay text.
            i += text[i + 1] == '\'' ? 3 : 1;
            continue;
        }
        qsizetype j = i + 1;
        while (j < text.size() && isLetter(text[j]))
            ++j;
        const QByteArray name = text.mid(i + 1, j - i - 1);
        // An optional minus and digits form the parameter, and one blank after them is the
        // delimiter that counts in the length; in the text backslash, fs20, blank, x, the word is
        // at 0 with length 6 and the name fs.
        if (j < text.size() && text[j] == '-')
            ++j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            ++j;
        if (j < text.size() && text[j] == ' ')
            ++j;
        words.append({ i, j - i, name });
        // Resumes after the word; the loop's increment supplies the last step.
        i = j - 1;
    }
    return words;
}

// The fill-in list: a heading and the words of each length.
QByteArray FillInWordsRtf(const TGrid &grid, const QByteArray &fontFmt, const QByteArray &headFmt)
{
    // Index k of the lists holds words of length k + FillInMinLength. Empty lengths are skipped,
    // and each nonempty one ends with an empty paragraph. The heading is left out when formatting
    // gives none, and its last argument marks a length with a single word.
    QByteArray text;
    const std::vector<QByteArrayList> lists = WordsByLength(grid);
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const QByteArrayList &words = lists[k];
        if (words.isEmpty())
            continue;
        const QByteArray heading
            = FormatFillInHeading(grid, int(k) + FillInMinLength, words.size() == 1);
        if (!heading.isEmpty())
            text += fontFmt + headFmt + ' ' + EscapeRtfPlainText(heading) + " \\par}";
        for (const QByteArray &word : words)
            text += fontFmt + ' ' + EscapeRtfPlainText(word) + " \\par}";
        text += "{\\par }";
    }
    return text;
}

// What a list is made of in one call: the strings of its entries and where
// the last entry's ending was written, to be mended when the list ends.
class TRtfListWriter
{
public:
    TRtfListWriter(const TGrid &grid, int kind, int fontIndex, bool onePara,
                   const QString &noClueText);
    QByteArray run();

private:
    void normalList();
    void positionList();
    void orderedList(bool firstLetter);
    void heading(const QByteArray &text);
    void entry(const TSquare &square, const QByteArray &label);
    void secondaryEntry(const TClue &clue, const QByteArray &label);
    void labelGroup(const QByteArray &label);
    void richClue(const TClue &clue);
    void endList();
    QByteArray escaped(const QByteArray &bytes) const { return EscapeRtfPlainText(bytes); }
    QByteArray bytes(const QString &text) const
    {
        return QByteArray::fromStdString(m_cp.fromQString(text));
    }
    QByteArray answerOf(const TSquare &square, const TClue *clue) const;

    const TGrid &m_grid;
    const int m_kind;
    const int m_fontIndex;
    const bool m_onePara;
    const platform::CodePage m_cp;
    QByteArray m_noClue;
    QByteArray m_text;
    // Written after each clue: a paragraph mark, the en dash of one-paragraph lists, or
    // RowSeparator within a line under position numbering.
    QByteArray m_separator;
    QByteArray m_paraFormat;
    QByteArray m_fontFmt;
    QByteArray m_numBold;
    // m_numTab leads the clue text to the indent tab; m_numEnd closes the label group.
    QByteArray m_numTab;
    QByteArray m_numEnd;
    QByteArray m_period;
    QByteArray m_headFmt;
    bool m_withLengths = false;
    // The direction of the entries being written; orderedList sets it for each clue.
    bool m_across = true;
    // The square of the last entry written; (0, 0) while there is none, since squares start at 1.
    QPoint m_lastPoint;
    // Where the last entry of the current list put its separator (kind 1)
    // or its comma (kinds 4 and 5); -1 while the list has none.
    qsizetype m_endingAt = -1;
    qsizetype m_endingLength = 0;
};

TRtfListWriter::TRtfListWriter(const TGrid &grid, int kind, int fontIndex, bool onePara,
                               const QString &noClueText)
    : m_grid(grid), m_kind(kind), m_fontIndex(fontIndex), m_onePara(onePara),
      m_cp(clueCodePage(grid))
{
    m_noClue = escaped(bytes(noClueText));
    const TClueFormat &layout = grid.ClueFormat;
    const QFont &font = grid.ClueFont;
    // A font sized in pixels reports -1, so 10 points is used then.
    const int size = font.pointSize() > 0 ? font.pointSize() : 10;
    // The tabbed layout is used only for clue lists set one clue per paragraph with right-aligned
    // numbers.
    const bool tabbed = kind == OutputKind::Clues && !onePara && layout.RightAligned;

    m_separator = onePara ? OneParaSeparator : ParagraphSeparator;
    // Space after each paragraph, taken from the layout's clue spacing.
    m_paraFormat = "\\sa" + QByteArray::number(TwipsFromHimetric(layout.ClueSpacing)) + ' ';
    if (tabbed) {
        const bool roman = grid.ColLabelStyle == lsRoman || grid.RowLabelStyle == lsRoman;
        // The wider tab of 540 twips is used for roman labels under position numbering or for 100
        // or more clues in either direction; otherwise the tab is 360.
        const int tabWidth = (grid.ClueNumbering == cnPosition && roman)
                || grid.ClueCount(true) >= 100 || grid.ClueCount(false) >= 100
            ? 540
            : 360;
        // The number's right tab scales with the font against 12 points: 360 at 10 points gives
        // 300 twips.
        const int numberTab = tabWidth * size / 12;
        // The indent is worked out in himetric before the layout's number spacing is added; 360 at
        // 10 points gives 529 himetric before the spacing.
        const QByteArray indent = QByteArray::number(
            TwipsFromHimetric(tabWidth * 127 * size / 864 + layout.NumberSpacing));
        // A right tab for the number, a left tab at the indent for the text, and a hanging indent
        // so that wrapped lines line up with the text while the first line starts at the margin.
        m_paraFormat += "\\ql \\tqr\\tx" + QByteArray::number(numberTab) + " \\tx" + indent
            + " \\li" + indent + " \\fi-" + indent + ' ';
    }
    // RTF font sizes are in half points, hence twice the point size; the group stays open for the
    // text that follows.
    m_fontFmt = "{\\f" + QByteArray::number(fontIndex) + "\\fs" + QByteArray::number(2 * size);
    if (font.bold())
        m_fontFmt += "\\b";
    if (font.italic())
        m_fontFmt += "\\i";
    if (font.underline())
        m_fontFmt += "\\ul";
    // Numbers get bold switched on or off only where the layout differs from the font.
    if (!font.bold() && layout.BoldNumbers)
        m_numBold = "\\b";
    else if (font.bold() && !layout.BoldNumbers)
        m_numBold = "\\b0";
    // In the tabbed layout the label group starts with a tab to reach the right tab, and the clue
    // text starts with another tab to reach the indent.
    if (tabbed) {
        m_numBold += " \\tab";
        m_numTab = "\\tab ";
        m_numEnd = "}";
    } else {
        // Otherwise two blanks stand between the label and the text.
        m_numEnd = "  }";
    }
    m_period = layout.WithPeriod ? "." : "";
    // From the clue font's own style to the heading's: italic, bold,
    // underlined.
    auto style = [this](bool has, bool wanted, const char *word) {
        if (wanted && !has)
            m_headFmt += word;
        else if (has && !wanted)
            m_headFmt += QByteArray(word) + '0';
    };
    // HeadingStyle bits: 1 bold, 2 italic, 4 underline.
    style(font.italic(), layout.HeadingStyle & 2, "\\i");
    style(font.bold(), layout.HeadingStyle & 1, "\\b");
    style(font.underline(), layout.HeadingStyle & 4, "\\ul");
    // Answers and explanations run in after their heading, so their headings are not centred.
    if (layout.CentredHeadings && kind != OutputKind::Answers && kind != OutputKind::Explanations)
        m_headFmt += "\\qc";
    // Lengths are left out under position numbering.
    m_withLengths = layout.SolutionLengths && grid.ClueNumbering != cnPosition;
}

QByteArray TRtfListWriter::run()
{
    // The paragraph format comes first and holds for the whole list.
    m_text = m_paraFormat;
    if (m_kind == OutputKind::FillInWords) {
        m_text += FillInWordsRtf(m_grid, m_fontFmt, m_headFmt);
        return m_text;
    }
    // First-letter and random numbering make a single list that mixes both directions and has no
    // headings.
    if (m_grid.ClueNumbering == cnFirstLetter || m_grid.ClueNumbering == cnRandom) {
        orderedList(m_grid.ClueNumbering == cnFirstLetter);
        return m_text;
    }
    for (const bool across : { true, false }) {
        m_across = across;
        // Each direction starts with no previous entry and no ending to mend.
        m_lastPoint = QPoint(0, 0);
        m_endingAt = -1;
        heading(across ? m_grid.AcrossHeading : m_grid.DownHeading);
        if (m_grid.ClueNumbering == cnPosition)
            positionList();
        else
            normalList();
        endList();
        // An empty paragraph divides the across list from the down list.
        if (across)
            m_text += "\\par ";
    }
    return m_text;
}

void TRtfListWriter::heading(const QByteArray &text)
{
    // Answers and explanations run in after their heading.
    const bool runIn = m_kind == OutputKind::Answers || m_kind == OutputKind::Explanations;
    // Run-in headings end in a colon and stay in the same paragraph; other headings end with a
    // paragraph mark.
    m_text += m_fontFmt + m_headFmt + ' ' + escaped(text) + (runIn ? ": }" : " \\par}");
}

void TRtfListWriter::normalList()
{
    // One count runs over the numbered starts of both directions, so an across and a down clue
    // from the same square share a number.
    int count = 0;
    for (const auto &s : m_grid.Squares) {
        if (s->NoNumber || !(s->StartsAcross() || s->StartsDown()))
            continue;
        ++count;
        if (m_across ? s->StartsAcross() : s->StartsDown())
            entry(*s, QByteArray::number(count));
    }
}

void TRtfListWriter::positionList()
{
    const TGrid &g = m_grid;
    const int lines = m_across ? g.Rows : g.Cols;
    const int along = m_across ? g.Cols : g.Rows;
    // Each row (across) or column (down) in turn.
    for (int line = 1; line <= lines; ++line) {
        std::vector<const TSquare *> row;
        for (int k = 1; k <= along; ++k) {
            const TSquare *s = m_across ? g.SquareAt(k, line) : g.SquareAt(line, k);
            if (!s->NoNumber && (m_across ? s->StartsAcross() : s->StartsDown()))
                row.push_back(s);
        }
        bool anyExplanation = false;
        for (const TSquare *s : row) {
            const TClue *clue = s->Clue(m_across);
            anyExplanation = anyExplanation || (clue && !clue->Explanation.isEmpty());
        }
        for (std::size_t k = 0; k < row.size(); ++k) {
            // Entries within a line are joined by RowSeparator, and the last one ends the
            // paragraph.
            m_separator = k + 1 < row.size() ? RowSeparator : ParagraphSeparator;
            QByteArray label;
            // Only the first entry of a line gets the line's label, and in explanation lists only
            // when some clue in that line has an explanation.
            if (k == 0 && (m_kind != OutputKind::Explanations || anyExplanation))
                label = escaped(
                    bytes(m_across ? SideLabel(g, false, line) : SideLabel(g, true, line)));
            entry(*row[k], label);
        }
    }
}

void TRtfListWriter::orderedList(bool firstLetter)
{
    const std::vector<TClueRef> list
        = firstLetter ? SortedClueList(m_grid) : RandomClueList(m_grid);
    m_lastPoint = QPoint(0, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TClueRef &ref = list[i];
        m_across = ref.Across;
        QByteArray label;
        // Random lists are labelled in order through the alphabet; first-letter lists are labelled
        // by the first letter of the answer, with blanks shown.
        if (!firstLetter)
            label = orderLabel(m_grid.Alphabet, int(i) + 1);
        else if (!ref.Word.isEmpty())
            label = QByteArray::fromStdString(ShowBlanks(ref.Word.left(1).toStdString()));
        entry(*m_grid.Squares[std::size_t(ref.Index)], escaped(label));
    }
    endList();
}

void TRtfListWriter::labelGroup(const QByteArray &label)
{
    m_text += m_fontFmt + m_numBold + ' ' + label + m_period + m_numEnd;
}

void TRtfListWriter::entry(const TSquare &square, const QByteArray &label)
{
    const TClue *clue = square.Clue(m_across);
    const bool explanations = m_kind == OutputKind::Explanations;
    // Explanation lists drop clues that have no explanation, except under position numbering,
    // where the label is still written below.
    if (explanations && (!clue || clue->Explanation.isEmpty())
        && m_grid.ClueNumbering != cnPosition)
        return;
    // Later parts of a linked answer get a pointer to their chain's start in place of a clue, and
    // nothing at all in answer and explanation lists.
    if (isSecondaryLight(clue)) {
        if (m_kind == OutputKind::Answers || explanations)
            return;
        // A later part that directly follows its first part is not repeated.
        if (m_lastPoint != QPoint(0, 0)
            && LinkChainContains(m_grid, m_across, *clue->Link, m_lastPoint))
            return;
        secondaryEntry(*clue, label);
        return;
    }

    bool labelled = true;
    // A link's own number text takes the place of the given label.
    if (clue && clue->Link && !clue->Link->NumberText.isEmpty())
        labelGroup(escaped(clue->Link->NumberText));
    else if (!label.isEmpty())
        labelGroup(label);
    else
        labelled = false;
    // Kept for the next entry's check on linked parts.
    m_lastPoint = QPoint(square.Col, square.Row);

    switch (m_kind) {
    case OutputKind::Clues:
        if (labelled)
            m_text += m_numTab;
        // A clue with formatted text goes through richClue, which places the separator itself.
        if (clue && !clue->Text.isEmpty() && !clue->PlainText) {
            richClue(*clue);
            break;
        }
        if (!clue || clue->Text.isEmpty()) {
            // A missing or empty clue shows the no-clue text.
            m_text += m_fontFmt + ' ' + m_noClue + ' ';
        } else {
            m_text += m_fontFmt + ' ' + escaped(clue->Text);
            if (m_withLengths && !clue->Format.isEmpty())
                m_text += " (" + escaped(clue->Format) + ')';
        }
        // Recorded so that endList can replace the separator of the last entry.
        m_endingAt = m_text.size();
        m_endingLength = m_separator.size();
        m_text += m_separator + '}';
        break;
    case OutputKind::Answers:
        m_text += m_fontFmt + ' ' + escaped(answerOf(square, clue));
        m_endingAt = m_text.size();
        // Only the comma is marked; endList turns it into a full stop.
        m_endingLength = 1;
        m_text += ", }";
        break;
    case OutputKind::Explanations:
        if (!clue || clue->Explanation.isEmpty())
            return;
        m_text += m_fontFmt + ' ' + escaped(clue->Explanation);
        m_endingAt = m_text.size();
        m_endingLength = 1;
        m_text += ", }";
        break;
    default:
        break;
    }
}

void TRtfListWriter::secondaryEntry(const TClue &clue, const QByteArray &label)
{
    if (!label.isEmpty()) {
        labelGroup(label);
        m_text += m_numTab;
    }
    // The entry reads as LinkedClueText followed by the number of the chain's first square, with
    // that part's heading when it runs the other way.
    QByteArray text = m_grid.LinkedClueText;
    bool startAcross = m_across;
    QPoint start;
    LinkChainStart(m_grid, *clue.Link, startAcross, start);
    if (m_grid.Contains(start)) {
        // Squares are held row by row from index 0: start (3, 2) in a 15-column grid is index 17.
        text += ' ' + m_grid.ClueNumberText((start.x() - 1) + (start.y() - 1) * m_grid.Cols);
        if (startAcross != m_across)
            text += ' ' + (startAcross ? m_grid.AcrossHeading : m_grid.DownHeading);
    }
    m_text += m_fontFmt + ' ' + escaped(text);
    m_endingAt = m_text.size();
    m_endingLength = m_separator.size();
    m_text += m_separator + " }";
}

void TRtfListWriter::richClue(const TClue &clue)
{
    // The body's own paragraph format gives way to the list's, and its last
    // paragraph mark becomes the list's separator.
    QByteArray body = RebuiltClueBody(m_grid, clue.Text, m_fontIndex);
    // Finds the first pard and the last par; backslashes inside escapes are not taken for control
    // words.
    const QList<ControlWord> words = controlWords(body);
    qsizetype pardAt = -1;
    qsizetype pardLength = 0;
    qsizetype parAt = -1;
    qsizetype parLength = 0;
    for (const ControlWord &w : words) {
        if (w.name == "pard" && pardAt < 0) {
            pardAt = w.pos;
            pardLength = w.length;
        } else if (w.name == "par") {
            parAt = w.pos;
            parLength = w.length;
        }
    }
    // The rich body brings its own blank, so the shorter en dash form is used.
    const QByteArray separator
        = m_separator == OneParaSeparator ? RichOneParaSeparator : m_separator;
    QByteArray lengths;
    // In the clue font, whatever style the body's last run left on.
    if (m_withLengths && !clue.Format.isEmpty())
        lengths = "{\\plain" + m_fontFmt.mid(1) + "  (" + escaped(clue.Format) + ")}";
    // Without a par the separator is inserted before the body's closing brace, or appended when
    // there is none.
    if (parAt < 0) {
        // A body without a paragraph mark: the separator goes before the
        // brace that closes it.
        parAt = body.endsWith('}') ? body.size() - 1 : body.size();
        parLength = 0;
    }
    // The last par gives way to the lengths and the separator; the pard is removed afterwards,
    // since it lies before the par and removing it does not shift parAt.
    body.replace(parAt, parLength, lengths + separator);
    const qsizetype separatorAt = parAt + lengths.size();
    if (pardAt >= 0 && pardAt < parAt)
        body.remove(pardAt, pardLength);
    // The ending's place in m_text, less the removed pard when it came first. For a body of brace,
    // pard, x, par and brace, the separator sits at offset 8, then at 2 once the 6-byte pard is
    // gone.
    m_endingAt = m_text.size() + separatorAt - (pardAt >= 0 && pardAt < parAt ? pardLength : 0);
    m_endingLength = separator.size();
    m_text += body;
}

void TRtfListWriter::endList()
{
    // Nothing to mend when no entry of the list left an ending.
    if (m_endingAt < 0)
        return;
    if (m_kind == OutputKind::Answers || m_kind == OutputKind::Explanations) {
        // Answers and explanations end with a full stop in place of the last comma.
        m_text[m_endingAt] = '.';
    } else if (m_kind == OutputKind::Clues && m_onePara) {
        // A one-paragraph clue list ends its last clue with RowSeparator in place of the en dash;
        // lists set one clue per paragraph keep their last mark.
        const QByteArray written = m_text.mid(m_endingAt, m_endingLength);
        if (written == OneParaSeparator || written == RichOneParaSeparator)
            m_text.replace(m_endingAt, m_endingLength, RowSeparator);
    }
    m_endingAt = -1;
}

QByteArray TRtfListWriter::answerOf(const TSquare &square, const TClue *clue) const
{
    // Follows links, so a linked answer reads whole.
    QByteArray word = m_grid.GetWord(QPoint(square.Col, square.Row), m_across, true);
    for (qsizetype i = 0; i < word.size(); ++i) {
        const auto b = static_cast<unsigned char>(word[i]);
        // A capital first letter and the rest in lower case, through the clue code page.
        word[i] = char(i == 0 ? m_cp.upper(b) : m_cp.lower(b));
    }
    const std::string format = clue ? clue->Format.toStdString() : std::string();
    return QByteArray::fromStdString(format.empty() ? ShowBlanks(word.toStdString())
                                                    : ApplyWordFormat(word.toStdString(), format));
}

} // namespace

QByteArray EscapeRtfPlainText(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Backslashes and braces are escaped with a backslash.
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            // A CR LF pair is one break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            // Each line break, whether a lone CR, a lone LF or a CR LF pair, becomes one line
            // control word.
            out += "\\line ";
        } else {
            out += c;
        }
    }
    return out;
}

TRtfHeader GetRtfHeader(TGrid &grid)
{
    // Runs before the font fields below are read.
    grid.FontNamesChange();
    // Charsets 0 and 1 get a blank in place of an fcharset word.
    grid.RtfCharset = grid.ClueFontCharSet < 2
        ? QByteArray(" ")
        : "\\fcharset" + QByteArray::number(grid.ClueFontCharSet) + ' ';
    TRtfHeader header;
    // A clue font that already has an index in the table is used as it is.
    if (grid.RtfFontIndex >= 0) {
        header.FontIndex = grid.RtfFontIndex;
        header.Header = grid.RtfFontTable;
        return header;
    }
    // The clue font joins the document's table only, not the puzzle's.
    const QByteArray name
        = QByteArray::fromStdString(clueCodePage(grid).fromQString(grid.ClueFont.family()));
    // The new entry takes the next index after the puzzle's fonts.
    header.FontIndex = int(grid.FontNames.size());
    // chopped(1) drops the closing brace of the table so that the entry goes inside it; the added
    // text closes both the entry and the table.
    header.Header = grid.RtfFontTable.chopped(1) + "{\\f" + QByteArray::number(header.FontIndex)
        + "\\fnil" + grid.RtfCharset + EscapeRtfPlainText(name) + ";}}";
    return header;
}

QByteArray ClueListRtf(const TGrid &grid, int kind, int fontIndex, bool onePara,
                       const QString &noClueText)
{
    return TRtfListWriter(grid, kind, fontIndex, onePara, noClueText).run();
}

QByteArray ClueListDocument(TGrid &grid, int kind, const QString &noClueText)
{
    const TRtfHeader header = GetRtfHeader(grid);
    // The list is written with the header's font index and closed with one brace, and
    // EncodeRtfText then runs over the whole text.
    const QByteArray text
        = header.Header + ClueListRtf(grid, kind, header.FontIndex, false, noClueText) + '}';
    return QByteArray::fromStdString(EncodeRtfText(text.toStdString()));
}

void CopyCluesToClipboard(TGrid &grid, int kind, const QString &noClueText)
{
    CopyRtfToClipboard(ClueListDocument(grid, kind, noClueText));
}

void CopyRtfToClipboard(const QByteArray &text)
{
    // The clipboard takes ownership of the released data.
    QGuiApplication::clipboard()->setMimeData(RtfMimeData(text).release());
}

QString RtfToPlainText(const QByteArray &rtf)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // Text that cannot be read as rich text is given back as its bytes read as Latin-1.
    if (!platform::insertRtf(cursor, rtf))
        return QString::fromLatin1(rtf);
    QString text = document.toPlainText();
    // Non-breaking spaces become plain blanks.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

const char *const RtfMimeType = "text/rtf";

std::unique_ptr<QMimeData> RtfMimeData(const QByteArray &rtf)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(RtfMimeType), rtf);
    // Plain text goes alongside, for targets that take no rich text.
    data->setText(RtfToPlainText(rtf));
    return data;
}
