/*
 * Moves words between the slot at the cursor and clipboard text. Copying reads the slot's letters
 * with '?' for blanks. Pasting turns the first line of the text into grid letters and writes them
 * through TGrid::PutWord.
 */
#include "wordclipboard.h"

#include "grid.h"
#include "textutils.h"

#include "platform/codepage.h"

#include <QLocale>

bool WordCommandAcross(const TGrid &grid)
{
    const bool across = grid.Across;
    // For example, when the cursor is typing across in a one-letter across run, the down word is
    // taken instead.
    return grid.GetWord(grid.CursorPos, across, false).size() < 2 ? !across : across;
}

QString CopyWordText(const TGrid &grid)
{
    QByteArray word = grid.GetWord(grid.CursorPos, WordCommandAcross(grid), false);
    word.replace(EmptyLetter, '?');
    return platform::defaultCodePage().toQString(word);
}

QByteArray PasteWordLetters(const QString &text)
{
    qsizetype end = text.indexOf(QLatin1Char('\n'));
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    // The first line ends at whichever of CR or LF comes first, so CR LF, lone LF and lone CR
    // endings all cut it.
    if (cr >= 0 && (end < 0 || cr < end))
        end = cr;
    const QString line = QLocale().toUpper(end < 0 ? text : text.left(end));
    const platform::CodePage &codePage = platform::defaultCodePage();
    QByteArray letters;
    for (const QChar ch : line) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('?')) {
            letters += EmptyLetter;
            continue;
        }
        // Control characters share their codes with the history's square
        // states; they never become letters.
        unsigned char byte = 0;
        // A character is kept only if it is printable, not a blank, maps to one byte of the code
        // page and that byte lies above the space; anything else is dropped, and the letters after
        // it close up.
        if (ch.isPrint() && !ch.isSpace() && codePage.fromUnicode(ch.unicode(), byte) && byte > ' ')
            letters += char(byte);
    }
    return letters;
}

void PasteWord(TGrid &grid, const QString &text)
{
    const QByteArray letters = PasteWordLetters(text);
    if (letters.isEmpty())
        return;
    grid.PutWord(WordCommandAcross(grid), letters, true);
}
