#pragma once

// A plain-text word list that users bring: one word per line, in UTF-8 or,
// when the file is not valid UTF-8, in the word list's code page. Each line
// becomes the word the list would store, or is skipped when the list cannot
// store it.

#include "platform/codepage.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class TextWordFile
{
public:
    // What one pass over the file met.
    struct Counts
    {
        int Lines = 0; // every line, blank ones included
        int Words = 0; // lines that gave a word
        int TooLong = 0; // more than the longest word a list holds
        int Unstorable = 0; // characters outside the code page
        int Control = 0; // tabs and other control characters

        int Skipped() const { return TooLong + Unstorable + Control; }
    };

    TextWordFile(const QString &FileName, const platform::CodePage &CodePage);

    // Lines longer than this many bytes are skipped as too long without
    // being held: no word of a list, with any punctuation around it, needs
    // as many.
    static constexpr int MaxLineBytes = 4096;

    // Reads the whole file once and hands every stored word (upper case, in
    // the code page) to OnWord; Poll runs after each hundred lines and each
    // block read, and may throw to stop. Throws WordListError when the file
    // cannot be read.
    Counts ReadWords(const std::function<void(std::string_view)> &OnWord,
                     const std::function<void()> &Poll = {});

    // The word a line stores, or empty with the reason counted in Counts.
    std::string StoredWord(std::string_view Line, Counts &Counts) const;

    // How the file was read, decided by its first ReadWords.
    struct Encoding
    {
        bool Utf8 = true;
        bool Bom = false; // starts with a UTF-8 byte order mark
        int FirstBadLine = 0; // of the first byte that is not UTF-8; 0 for none
    };
    const Encoding &encoding() const { return m_encoding; }
    // For the user: the encoding the file was read in, and why.
    QString EncodingSummary() const;

    const QString &FileName() const { return m_fileName; }

private:
    bool lineToBytes(std::string_view line, std::string &bytes, Counts &counts) const;
    void detectEncoding(const std::function<void()> &Poll);

    QString m_fileName;
    const platform::CodePage &m_codePage;
    // Decided once, by the whole file: a file that is not valid UTF-8 is
    // read in the code page throughout.
    Encoding m_encoding;
    bool m_detected = false;
};
