#pragma once

// Page headers at their most awkward, as the header editor or a page headers
// file from anywhere can hold them: letters from half a point to the
// largest size rich text gives, indents and paragraph spacing far past the
// page either way, tabs, runs of paragraph, line and page breaks, every
// alignment, super- and subscript, combining marks and other scripts,
// header codes, and sometimes very many lines. A seeded generator gives
// the same headers every run, so that a round that fails can be run again.

#include <QByteArray>
#include <QRandomGenerator>

#include <initializer_list>
#include <iterator>

namespace hostileheader {

inline int pick(QRandomGenerator &random, std::initializer_list<int> values)
{
    return *(values.begin() + random.bounded(int(values.size())));
}

inline bool chance(QRandomGenerator &random, int percent)
{
    return random.bounded(100) < percent;
}

// An indent or a spacing in twips: ordinary, as wide as the paper, past it,
// negative, or the ends of what a number holds.
inline int twips(QRandomGenerator &random)
{
    switch (random.bounded(6)) {
    case 0:
        return random.bounded(1441);
    case 1:
        return pick(random, { 15000, 31680, 31681, 99999, 2147483647 });
    case 2:
        return -pick(random, { 360, 1440, 15000, 31680, 99999 });
    case 3:
        return pick(random, { -2147483647 - 1, 0 });
    default:
        return random.bounded(-40000, 40001);
    }
}

// A size in half points, from a table, so that runs of many rounds meet the
// same sizes (each size of a font is set up once): the ends of the range
// and past them, and sizes between.
inline int halfPoints(QRandomGenerator &random)
{
    if (chance(random, 12))
        return pick(random, { 801, 3276, 3277, 99999 });
    return pick(random, { 0, 1, 2, 7, 20, 24, 24, 24, 36, 72 });
}

inline QByteArray word(QRandomGenerator &random, int letters)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray text;
    for (int i = 0; i < letters; ++i)
        text += Letters[random.bounded(int(sizeof Letters) - 1)];
    return text;
}

// One piece of a paragraph's text, written as rich text.
inline QByteArray piece(QRandomGenerator &random)
{
    switch (random.bounded(16)) {
    case 0:
        // A word with no break in it, wider than any page at its size.
        return word(random, random.bounded(30, 200));
    case 1: {
        // A header code, in either case, or a "%" that is none.
        static const char *const Codes[]
            = { "%T", "%a", "%C", "%I", "%f", "%P",  "%W", "%h", "%Y", "%M",
                "%D", "%N", "%B", "%G", "%g", "%%T", "%%", "%5", "%",  "%x" };
        return Codes[random.bounded(int(std::size(Codes)))];
    }
    case 2:
        return "\\tab ";
    case 3:
        // Marks with no letter of their own to sit on, and letters of
        // other scripts, some beyond the first plane.
        return QByteArray(pick(random, { 0, 1 }) ? "x" : "") + "\\u"
            + QByteArray::number(
                   pick(random, { 769, 776, 807, 8413, 937, 1046, 2325, 20013, -10179, -3 }))
            + "?" + (chance(random, 30) ? "\\u-8704?" : "");
    case 4:
        return "\\'e9\\'fc\\'80";
    case 5:
        return "\\{\\}\\\\";
    case 6:
        return "\\line ";
    default:
        return word(random, random.bounded(1, 13)) + ' ';
    }
}

// The character formatting that opens a group of text.
inline QByteArray characterControls(QRandomGenerator &random)
{
    QByteArray controls;
    if (chance(random, 60))
        controls += "\\fs" + QByteArray::number(halfPoints(random));
    if (chance(random, 30))
        controls += "\\f" + QByteArray::number(random.bounded(4));
    if (chance(random, 20))
        controls += "\\b";
    if (chance(random, 20))
        controls += "\\i";
    if (chance(random, 15))
        controls += "\\ul";
    if (chance(random, 15))
        controls += "\\super";
    else if (chance(random, 15))
        controls += "\\sub";
    return controls + ' ';
}

// What starts a paragraph: its indents, spacing, alignment and tab stops.
inline QByteArray paragraphControls(QRandomGenerator &random)
{
    QByteArray controls = "\\pard";
    for (const char *control : { "\\li", "\\ri", "\\fi", "\\sb", "\\sa", "\\sl" }) {
        if (chance(random, 25))
            controls += control + QByteArray::number(twips(random));
    }
    if (chance(random, 50))
        controls += pick(random, { 0, 1, 2, 3 }) == 0 ? "\\ql"
            : chance(random, 50)                      ? "\\qc"
                                                      : "\\qr";
    else if (chance(random, 20))
        controls += "\\qj";
    if (chance(random, 20)) {
        controls += pick(random, { 0, 1 }) ? "\\tqr" : "\\tqc";
        controls += "\\tx" + QByteArray::number(twips(random));
    }
    return controls + ' ';
}

// One header's rich text; now and then empty, or only breaks.
inline QByteArray headerRtf(QRandomGenerator &random)
{
    if (chance(random, 15))
        return {};
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
                     "Roman;}{\\f2\\fmodern Courier New;}{\\f3 No Such Font;}}";
    // Now and then very many lines; else a few paragraphs.
    const bool many = chance(random, 8);
    const int paragraphs = many ? random.bounded(30, 120) : random.bounded(1, 6);
    for (int p = 0; p < paragraphs; ++p) {
        if (!many || p == 0 || chance(random, 10))
            rtf += paragraphControls(random);
        const int groups = many ? 1 : random.bounded(1, 5);
        for (int g = 0; g < groups; ++g) {
            rtf += '{' + characterControls(random);
            const int pieces = many ? random.bounded(1, 3) : random.bounded(1, 8);
            for (int k = 0; k < pieces; ++k)
                rtf += piece(random);
            rtf += '}';
        }
        // Runs of paragraph, page and line breaks.
        const int breaks = chance(random, 20) ? random.bounded(2, 6) : 1;
        for (int b = 0; b < breaks; ++b)
            rtf += pick(random, { 0, 0, 0, 1, 2 }) == 0 ? "\\par "
                : chance(random, 50)                    ? "\\page "
                                                        : "\\line ";
    }
    return rtf + '}';
}

} // namespace hostileheader
