/*
 * Maps characters through the default code page: gridLetter gives the upper-cased byte, or '?'
 * when the page lacks the character.
 */
#include "gridletter.h"

#include "platform/codepage.h"

unsigned char gridLetter(QChar ch)
{
    const platform::CodePage &codePage = platform::defaultCodePage();
    unsigned char byte;
    return codePage.fromUnicode(ch.unicode(), byte) ? codePage.upper(byte) : '?';
}

std::string gridLetters(const QString &text)
{
    std::string letters;
    letters.reserve(text.size());
    for (QChar ch : text)
        letters.push_back(char(gridLetter(ch)));
    return letters;
}

QChar capitalLetter(QChar ch)
{
    // A character the code page lacks is returned unchanged rather than as '?'.
    const platform::CodePage &codePage = platform::defaultCodePage();
    unsigned char byte;
    return codePage.fromUnicode(ch.unicode(), byte)
        ? QChar(codePage.toUnicode(codePage.upper(byte)))
        : ch;
}
