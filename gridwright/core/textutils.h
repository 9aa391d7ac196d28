#pragma once

// Small routines for words, word formats and rich-text source that every
// part of Gridwright shares. Words are bytes in the list's or puzzle's code
// page, exactly as stored.

#include "platform/codepage.h"
#include "platform/error.h"

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

// A text that should hold a number does not.
class ConvertError : public platform::Error
{
public:
    explicit ConvertError(const std::string &message)
        : platform::Error(QString::fromStdString(message))
    {
    }
};

// The highest score a word list stores.
constexpr int MaxWordScore = 100;

// A copy in which every EmptyLetter is '?'.
std::string ShowBlanks(std::string_view word);
int CountBlanks(std::string_view word);

// The text as rich-text source: bytes from 128 up become control words or
// \'hh escapes. Backslashes and braces are left alone (see EscapeRtfBraces).
std::string EncodeRtfText(std::string_view text);
std::string EscapeRtfBraces(std::string_view text);

// Hundredths of a millimetre to twips and back, truncating toward zero.
int TwipsFromHimetric(int himetric);
int HimetricFromTwips(int twips);

// A scored word (the word followed by one character whose code is the score)
// as users see it: the word, a tab and the score in decimal.
std::string ScoredWordToTabbed(std::string_view scoredWord);
// The reverse; throws ConvertError when the score is missing, not a whole
// number or outside 0 to MaxWordScore.
std::string TabbedToScoredWord(std::string_view tabbed);

// Pattern and anagram input: spaces, apostrophes and underscores dropped,
// upper-cased, at most 255 characters.
std::string MakeWordKey(std::string_view word,
                        const platform::CodePage &codePage = platform::defaultCodePage());
// Removes spaces, apostrophes, hyphens, question marks and underscores in
// place and returns the result.
std::string StripWordPunctuation(std::string &word);

// The word with the separators of a word format such as "3,5" or "3-5" put
// in: "ABCDEFGH" with "3,5" gives "ABC DEFGH". Empty squares show as '?'.
std::string ApplyWordFormat(std::string_view word, std::string_view format);
