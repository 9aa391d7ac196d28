#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace platform {

// A Windows single-byte code page. Text in stored files is kept as bytes in
// one of these; the interface converts at its edge.
class CodePage
{
public:
    // 1252 when the number is not one we carry.
    explicit CodePage(int number = 1252);

    static bool isSupported(int number);
    // The code page a Windows font character set implies (0 and 1 mean 1252).
    static int fromCharSet(int charSet);

    int number() const { return m_number; }

    char16_t toUnicode(unsigned char byte) const;
    // False when the character has no byte in this code page.
    bool fromUnicode(char16_t ch, unsigned char &byte) const;

    unsigned char upper(unsigned char byte) const { return m_upper[byte]; }
    unsigned char lower(unsigned char byte) const { return m_lower[byte]; }
    bool isAlpha(unsigned char byte) const { return m_alpha[byte]; }

    std::string upper(std::string_view bytes) const;
    QString toQString(std::string_view bytes) const;
    QString toQString(const QByteArray &bytes) const;
    // Characters with no byte in the code page become '?' and clear *ok.
    std::string fromQString(const QString &text, bool *ok = nullptr) const;
    // The characters of text that have no byte here, each once, in the order
    // they first appear; one beyond 16 bits is one character, not two halves.
    QStringList lacking(const QString &text) const;

private:
    int m_number;
    const char16_t *m_high;
    unsigned char m_upper[256];
    unsigned char m_lower[256];
    bool m_alpha[256];
};

// The code page used when a file names none.
const CodePage &defaultCodePage();

// Characters as a message names them, separated by blanks: each as itself
// when it shows, else by its code ("U+0081"), since a control or format
// character, a mark without its letter or a space would show as nothing.
QString characterNames(const QStringList &characters);

} // namespace platform
