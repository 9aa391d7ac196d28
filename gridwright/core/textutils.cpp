/*
 * Text helpers for words, word formats and rich text. They show and count empty squares, escape
 * bytes for RTF, and convert between twips and hundredths of a millimetre. They also turn scored
 * words into tabbed text and back, build search keys, and put word-format separators into a word.
 */
#include "textutils.h"

#include "cwtypes.h"

#include <algorithm>
#include <charconv>

std::string ShowBlanks(std::string_view word)
{
    std::string result(word);
    std::replace(result.begin(), result.end(), EmptyLetter, '?');
    return result;
}

int CountBlanks(std::string_view word)
{
    return int(std::count(word.begin(), word.end(), EmptyLetter));
}

std::string EncodeRtfText(std::string_view text)
{
    // Bytes 145 to 151 in order.
    static const char *const punctuation[]
        = { "\\lquote ", "\\rquote ", "\\ldblquote ", "\\rdblquote ",
            "\\bullet ", "\\endash ", "\\emdash " };
    static const char hex[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 128 pass through unchanged; byte 233 (hex e9) becomes \'e9, built from its
        // high and low hex digits.
        if (b < 128) {
            result += c;
        } else if (b >= 145 && b <= 151) {
            result += punctuation[b - 145];
        } else {
            result += "\\'";
            result += hex[b >> 4];
            result += hex[b & 15];
        }
    }
    return result;
}

std::string EscapeRtfBraces(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '{' || c == '}')
            result += '\\';
        result += c;
    }
    return result;
}

int TwipsFromHimetric(int himetric)
{
    // One inch is 2540 hundredths of a millimetre and 1440 twips, which reduces to 72/127: 2540
    // gives 1440. The 64-bit product keeps large inputs from overflowing before the division.
    return int(qint64(himetric) * 72 / 127);
}

int HimetricFromTwips(int twips)
{
    return int(qint64(twips) * 127 / 72);
}

std::string ScoredWordToTabbed(std::string_view scoredWord)
{
    if (scoredWord.empty())
        return {};
    std::string result(scoredWord.substr(0, scoredWord.size() - 1));
    result += '\t';
    // The last byte is the score, read as unsigned: "CAT" followed by byte 42 becomes "CAT", a tab
    // and "42".
    result += std::to_string(static_cast<unsigned char>(scoredWord.back()));
    return result;
}

std::string TabbedToScoredWord(std::string_view tabbed)
{
    const auto tab = tabbed.find('\t');
    if (tab == std::string_view::npos)
        throw ConvertError("'" + std::string(tabbed) + "' has no score after a tab");
    std::string_view number = tabbed.substr(tab + 1);
    // Spaces around the number and one leading plus sign are dropped; anything else left over,
    // such as a second sign or a letter, makes the text invalid.
    const auto first = number.find_first_not_of(' ');
    const auto last = number.find_last_not_of(' ');
    number = first == std::string_view::npos ? std::string_view()
                                             : number.substr(first, last - first + 1);
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);

    long long score = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), score);
    if (number.empty() || ec == std::errc::invalid_argument || end != number.data() + number.size())
        throw ConvertError("'" + std::string(tabbed.substr(tab + 1))
                           + "' is not a valid integer value");
    // A negative or over-large number is reported as out of range rather than invalid. Any value
    // from 0 to MaxWordScore fits in the single score character.
    if (ec == std::errc::result_out_of_range || score < 0 || score > MaxWordScore)
        throw ConvertError("Score " + std::string(number) + " is outside 0 to "
                           + std::to_string(MaxWordScore));

    std::string result(tabbed.substr(0, tab));
    result += char(score);
    return result;
}

std::string MakeWordKey(std::string_view word, const platform::CodePage &codePage)
{
    std::string result;
    for (char c : word) {
        if (c == ' ' || c == '\'' || c == '_')
            continue;
        // Stops after 255 kept characters; skipped punctuation does not count toward that limit.
        if (result.size() == 255)
            break;
        result += char(codePage.upper(static_cast<unsigned char>(c)));
    }
    return result;
}

std::string StripWordPunctuation(std::string &word)
{
    std::erase_if(word,
                  [](char c) { return c == ' ' || c == '\'' || c == '-' || c == '?' || c == '_'; });
    return word;
}

std::string ApplyWordFormat(std::string_view word, std::string_view format)
{
    std::string result;
    size_t used = 0;
    auto copyLetters = [&](size_t count) {
        count = std::min(count, word.size() - used);
        result += word.substr(used, count);
        used += count;
    };

    // A format of one character adds nothing, and the whole word is copied unchanged.
    if (format.size() >= 2) {
        // Only the first 20 digits of a run count, and the run's value stops
        // growing past any word length, so no run of digits can overflow.
        constexpr int maxDigits = 20;
        constexpr size_t maxRun = 1'000'000;
        size_t run = 0;
        int digits = 0;
        for (char c : format) {
            if (c >= '0' && c <= '9') {
                if (digits < maxDigits) {
                    ++digits;
                    run = std::min(run * 10 + size_t(c - '0'), maxRun);
                }
                continue;
            }
            copyLetters(run);
            // Any non-digit ends a run: the run's letters are copied, then the separator itself,
            // with a comma shown as a space.
            result += c == ',' ? ' ' : c;
            run = 0;
            digits = 0;
        }
        copyLetters(run);
    }
    // Letters beyond the format are appended with no separator: "ABCDEFGHIJ" with "3-5" gives
    // "ABC-DEFGHIJ".
    copyLetters(word.size());
    std::replace(result.begin(), result.end(), EmptyLetter, '?');
    return result;
}
