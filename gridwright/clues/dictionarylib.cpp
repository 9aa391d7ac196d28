/*
 * Loads the outside dictionary library with dlopen and looks up its calls by name. It keeps only
 * ShowBoxWindow as required; the numbered entries stay null where missing, and each wrapper skips
 * a null one. The value returned by Entry3 is stored as m_instance and passed to every later call.
 * Release calls Entry11 at most once, and the destructor unloads the library.
 */
#include "dictionarylib.h"

#include <QFile>

#include <dlfcn.h>

#include <cstring>

const QString TDictionaryLibrary::DefaultName = QStringLiteral("libLXDR32.so");

namespace {

template<class F> F entry(void *handle, const char *name)
{
    // dlsym gives null for a name the library does not export; the caller treats that as an entry
    // that is not there.
    return reinterpret_cast<F>(dlsym(handle, name));
}

// A length-prefixed copy of the word: at most 255 characters.
QByteArray shortString(const QByteArray &word)
{
    const QByteArray text = word.left(255);
    // Because the text is cut to 255 bytes first, its length always fits in the single prefix
    // byte.
    return char(text.size()) + text;
}

} // namespace

std::unique_ptr<TDictionaryLibrary> TDictionaryLibrary::Bind(const QString &library,
                                                             LxdrWindow *application)
{
    // RTLD_NOW makes a library with unresolved symbols fail here rather than at a later call.
    void *handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    const auto showBox = entry<LxdrShowBoxWindow>(handle, "ShowBoxWindow");
    if (!showBox) {
        dlclose(handle);
        return nullptr;
    }
    std::unique_ptr<TDictionaryLibrary> lib(new TDictionaryLibrary);
    lib->m_handle = handle;
    lib->m_showBox = showBox;
    lib->m_entry5 = entry<LxdrWordFormat>(handle, "Entry5");
    lib->m_entry6 = entry<LxdrEditorWindow>(handle, "Entry6");
    lib->m_entry7 = entry<LxdrNotify>(handle, "Entry7");
    lib->m_entry9 = entry<LxdrNotify>(handle, "Entry9");
    lib->m_entry11 = entry<LxdrNotify>(handle, "Entry11");
    // A library without one of the numbered entries stays bound; what it
    // lacks is simply not called.
    if (const auto open = entry<LxdrOpen>(handle, "Entry3"))
        lib->m_instance = open(application);
    return lib;
}

TDictionaryLibrary::~TDictionaryLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

void TDictionaryLibrary::ShowBoxWindow(const QByteArray &word)
{
    if (word.isEmpty()) {
        m_showBox(nullptr, m_instance);
        return;
    }
    // A zero byte would cut the word short anyway.
    const QByteArray text = word.left(word.indexOf('\0') < 0 ? word.size() : word.indexOf('\0'));
    // QByteArray keeps a zero byte after its data, so constData() serves as the zero-terminated
    // word.
    m_showBox(text.constData(), m_instance);
}

void TDictionaryLibrary::EditorWindow(LxdrWindow *editor)
{
    if (m_entry6)
        m_entry6(editor, m_instance);
}

QByteArray TDictionaryLibrary::WordFormat(const QByteArray &word)
{
    if (!m_entry5)
        return {};
    const QByteArray in = shortString(word);
    // The buffer is zeroed, so a length byte the library leaves untouched gives an empty result.
    // Its 256 bytes hold the length byte plus 255 characters.
    unsigned char format[256] = {};
    m_entry5(reinterpret_cast<const unsigned char *>(in.constData()), format, m_instance);
    return QByteArray(reinterpret_cast<const char *>(format + 1), format[0]);
}

void TDictionaryLibrary::EditorShowing()
{
    if (m_entry9)
        m_entry9(m_instance);
}

void TDictionaryLibrary::EditorHidden()
{
    // Entry9 goes before Entry7, the order the library's interface sets for hiding the editor.
    if (m_entry9)
        m_entry9(m_instance);
    if (m_entry7)
        m_entry7(m_instance);
}

void TDictionaryLibrary::Release()
{
    if (m_released)
        return;
    m_released = true;
    if (m_entry11)
        m_entry11(m_instance);
}

QByteArray DictionaryMessageText(intptr_t lParam)
{
    if (lParam == 0)
        return {};
    const auto *text = reinterpret_cast<const unsigned char *>(lParam);
    // The first byte is the count, so at most 255 characters are copied.
    QByteArray copy(reinterpret_cast<const char *>(text + 1), text[0]);
    for (char &c : copy) {
        if (c == '\r' || c == '\n' || c == '\t' || c == '\0')
            c = ' ';
    }
    return copy;
}
