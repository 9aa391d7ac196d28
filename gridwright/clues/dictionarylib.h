#pragma once

// The outside dictionary program's library: bound once at start-up when it
// is installed, called by the clue editor and the puzzle window, released
// at shut-down.

#include "dictionaryabi.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TDictionaryLibrary
{
public:
    // The library's usual name, looked up on the loader's search path.
    static const QString DefaultName;

    // Loads the library (a path, or a name looked up on the loader's search
    // path) and opens it for application; null, with nothing left loaded,
    // when it is missing or lacks "ShowBoxWindow".
    static std::unique_ptr<TDictionaryLibrary> Bind(const QString &library,
                                                    LxdrWindow *application);
    ~TDictionaryLibrary();
    TDictionaryLibrary(const TDictionaryLibrary &) = delete;
    TDictionaryLibrary &operator=(const TDictionaryLibrary &) = delete;

    std::int32_t instance() const { return m_instance; }

    // The look-up box for word; an empty word opens it without one.
    void ShowBoxWindow(const QByteArray &word);
    void EditorWindow(LxdrWindow *editor);
    // A word format for word, empty when the library has none.
    QByteArray WordFormat(const QByteArray &word);
    void EditorShowing();
    void EditorHidden();
    // At shut-down, before the library goes.
    void Release();

private:
    TDictionaryLibrary() = default;

    void *m_handle = nullptr;
    std::int32_t m_instance = 0;
    LxdrShowBoxWindow m_showBox = nullptr;
    LxdrWordFormat m_entry5 = nullptr;
    LxdrEditorWindow m_entry6 = nullptr;
    LxdrNotify m_entry7 = nullptr;
    LxdrNotify m_entry9 = nullptr;
    LxdrNotify m_entry11 = nullptr;
    bool m_released = false;
};

// The text of a WM_DICTIONARYTEXT message: the length-prefixed string
// copied, line breaks as blanks. Empty for a null pointer.
QByteArray DictionaryMessageText(intptr_t lParam);
