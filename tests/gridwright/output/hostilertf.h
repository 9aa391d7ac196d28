#pragma once

// Rich text as hostile as a clue or a page header can hold, for the seeded
// rounds of the print layout: letters from half a point to 1,638 points,
// indents and spacing far past the paper or negative, tabs and tab stops,
// runs of paragraph, line and page breaks, every alignment, super- and
// subscript, and Unicode marks among the letters. The same generator state
// gives the same text.

#include <QByteArray>
#include <QRandomGenerator>

#include <iterator>

namespace hostile {

inline int pick(QRandomGenerator &random, int count)
{
    return int(random.bounded(quint32(count)));
}

// A length in twips: ordinary, far past any paper, or negative.
inline QByteArray twips(QRandomGenerator &random)
{
    static const char *const extremes[]
        = { "0", "31680", "-31680", "2147483647", "-2147483648", "100000", "-100000" };
    switch (pick(random, 4)) {
    case 0:
        return QByteArray::number(pick(random, 2881));
    case 1:
        return QByteArray::number(pick(random, 63361) - 31680);
    default:
        return extremes[pick(random, int(std::size(extremes)))];
    }
}

// A size in half points: mostly ordinary, often the extremes.
inline QByteArray halfPoints(QRandomGenerator &random)
{
    switch (pick(random, 5)) {
    case 0:
        return "3276";
    case 1:
        return QByteArray::number(1 + pick(random, 8));
    case 2:
        return QByteArray::number(1 + pick(random, 3276));
    default:
        return QByteArray::number(12 + pick(random, 60));
    }
}

inline QByteArray paragraphControls(QRandomGenerator &random)
{
    static const char *const indents[] = { "\\li", "\\ri", "\\fi", "\\sb", "\\sa", "\\sl" };
    static const char *const alignments[] = { "\\ql", "\\qc", "\\qr", "\\qj" };
    QByteArray controls = "\\pard";
    for (int k = pick(random, 4); k > 0; --k)
        controls += indents[pick(random, int(std::size(indents)))] + twips(random);
    if (pick(random, 2))
        controls += alignments[pick(random, int(std::size(alignments)))];
    for (int k = pick(random, 3); k > 0; --k)
        controls += "\\tx" + twips(random);
    return controls;
}

inline QByteArray characterControls(QRandomGenerator &random)
{
    static const char *const styles[]
        = { "\\super", "\\sub", "\\up6", "\\dn6", "\\nosupersub", "\\b", "\\i", "\\ul", "\\plain" };
    QByteArray controls;
    if (pick(random, 3))
        controls += "\\fs" + halfPoints(random);
    for (int k = pick(random, 3); k > 0; --k)
        controls += styles[pick(random, int(std::size(styles)))];
    return controls;
}

// A word of letters, now and then far longer than any line, with marks
// that draw nothing of their own or sit on the letter before them.
inline QByteArray word(QRandomGenerator &random)
{
    static const char *const marks[] = {
        "\\u769?", // combining acute accent
        "\\u776?", // combining diaeresis
        "\\u8203?", // zero width space
        "\\u8204?", // zero width non-joiner
        "\\u8205?", // zero width joiner
        "\\u65279?", // zero width no-break space
        "\\u8206?", // left-to-right mark
    };
    const int length = pick(random, 8) ? 1 + pick(random, 10) : 20 + pick(random, 120);
    QByteArray text;
    for (int i = 0; i < length; ++i) {
        text += char((pick(random, 5) ? 'a' : 'A') + pick(random, 26));
        if (pick(random, 12) == 0)
            text += marks[pick(random, int(std::size(marks)))];
    }
    return text;
}

inline QByteArray breaks(QRandomGenerator &random)
{
    static const char *const kinds[] = { "\\par ", "\\line ", "\\page ", "\\tab ", "\t" };
    QByteArray run;
    for (int k = 1 + pick(random, 4); k > 0; --k)
        run += kinds[pick(random, int(std::size(kinds)))];
    return run;
}

// A run of text: words, breaks and groups of their own formats, nested up
// to depth.
inline QByteArray run(QRandomGenerator &random, int depth)
{
    QByteArray text;
    for (int k = 1 + pick(random, 6); k > 0; --k) {
        switch (pick(random, 8)) {
        case 0:
            text += breaks(random);
            break;
        case 1:
            text += paragraphControls(random) + ' ';
            break;
        case 2:
            if (depth > 0) {
                text += '{' + characterControls(random) + ' ' + run(random, depth - 1) + '}';
                break;
            }
            [[fallthrough]];
        case 3:
            text += characterControls(random) + ' ';
            break;
        default:
            text += word(random) + ' ';
            break;
        }
    }
    return text;
}

} // namespace hostile

// The body of one hostile rich text: paragraphs, groups and control words
// with their text, and no font table. A clue holds it as "{" + body + "}",
// a whole document is HostileRtfDocument.
inline QByteArray HostileRtfBody(QRandomGenerator &random)
{
    return "\\f0" + hostile::paragraphControls(random) + ' ' + hostile::run(random, 3) + "\\par";
}

inline QByteArray HostileRtfDocument(QRandomGenerator &random)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}" + HostileRtfBody(random) + '}';
}
