/*
 * Checks that TDictionaryLibrary::Bind accepts only a library that exports ShowBoxWindow, that the
 * wrapper methods reach the library's numbered entries in the order the clue editor calls them,
 * and that DictionaryMessageText turns a length-prefixed message into one line. The fake library
 * logs each entry it is called through, and FakeLxdr reads that log back and clears it.
 */
#include "fakelxdr.h"

#include "gridwright/clues/dictionarylib.h"

#include <gtest/gtest.h>

namespace {

// The fake Entry3 logs "open(bad)" unless size equals sizeof(LxdrWindow); sendMessage drops every
// message it is given.
LxdrWindow quietWindow()
{
    LxdrWindow window {};
    window.size = sizeof(LxdrWindow);
    window.sendMessage = [](LxdrWindow *, uint32_t, uintptr_t, intptr_t) {};
    return window;
}

TEST(DictionaryLibrary, BindsOnlyALibraryWithTheLookUpBox)
{
    LxdrWindow application = quietWindow();
    // This library exports Entry3 but not ShowBoxWindow, so it must be refused like a missing
    // file.
    EXPECT_EQ(TDictionaryLibrary::Bind(QStringLiteral(WP_FAKE_LXDR_NOSHOW), &application), nullptr);
    EXPECT_EQ(TDictionaryLibrary::Bind(QStringLiteral("/nonexistent/libLXDR32.so"), &application),
              nullptr);
    EXPECT_EQ(TDictionaryLibrary::Bind(QStringLiteral("libNoSuchDictionary.so"), &application),
              nullptr);
}

TEST(DictionaryLibrary, CallsTheEntriesInTheirOrder)
{
    FakeLxdr fake;
    fake.reset("3,2");
    LxdrWindow application = quietWindow();
    LxdrWindow editor = quietWindow();
    auto lib = TDictionaryLibrary::Bind(QStringLiteral(WP_FAKE_LXDR), &application);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->instance(), 42);

    // A new clue asks for a format; the editor is shown; the user opens
    // the look-up box from it; the editor is hidden; the program ends.
    EXPECT_EQ(lib->WordFormat("ABCDE"), "3,2");
    lib->EditorShowing();
    lib->ShowBoxWindow("new york");
    lib->EditorWindow(&editor);
    lib->EditorHidden();
    lib->ShowBoxWindow(QByteArray());
    lib->Release();
    lib->Release();
    // The 0 in format(ABCDE,0) is the output buffer's length byte before the call, the empty word
    // reaches the library as nil, and the two Release calls log a single 11.
    EXPECT_EQ(fake.calls(), "open format(ABCDE,0) 9 show(new york,42) window 9 7 show(nil,42) 11");
}

TEST(DictionaryLibrary, HandsOverAtMost255Characters)
{
    FakeLxdr fake;
    LxdrWindow application = quietWindow();
    auto lib = TDictionaryLibrary::Bind(QStringLiteral(WP_FAKE_LXDR), &application);
    ASSERT_NE(lib, nullptr);
    fake.reset();
    // The 300 letters are cut to 255 because the length travels in one byte; the reply is empty
    // because reset() left no format.
    EXPECT_EQ(lib->WordFormat(QByteArray(300, 'A')), QByteArray());
    EXPECT_EQ(fake.calls(), "format(" + std::string(255, 'A') + ",0)");
}

TEST(DictionaryLibrary, MessageTextIsOneLine)
{
    const struct
    {
        QByteArray message;
        QByteArray text;
    } cases[] = {
        { QByteArray("\x05orbit"), "orbit" },
        { QByteArray("\x09two\r\nline", 10), "two  line" },
        { QByteArray("\x03"
                     "a\tb"),
          "a b" },
        { QByteArray("\x00", 1), "" },
        { QByteArray("\xFF") + QByteArray(255, 'x'), QByteArray(255, 'x') },
    };
    // The first byte is the length, e.g. 9 for "two\r\nline"; CR, LF and tab each become one
    // blank, and a zero pointer gives empty text.
    for (const auto &c : cases)
        EXPECT_EQ(DictionaryMessageText(reinterpret_cast<intptr_t>(c.message.constData())), c.text);
    EXPECT_EQ(DictionaryMessageText(0), QByteArray());
}

} // namespace
