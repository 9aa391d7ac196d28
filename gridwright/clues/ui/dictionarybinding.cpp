/*
 * Keeps at most one bound dictionary library, owned by a function-local static, and mirrors its
 * raw pointer in DictionaryLib. BindDictionary always releases any earlier binding first. Every
 * change is reported to the clue editor when one is passed.
 */
#include "dictionarybinding.h"

#include "editdi.h"

namespace {

std::unique_ptr<TDictionaryLibrary> &boundLibrary()
{
    static std::unique_ptr<TDictionaryLibrary> library;
    return library;
}

// The main window as the library sees it: nothing is expected there.
LxdrWindow applicationWindow { sizeof(LxdrWindow), nullptr,
                               [](LxdrWindow *, uint32_t, uintptr_t, intptr_t) {} };

} // namespace

void BindDictionary(TEditDi *editor, const QString &library)
{
    ReleaseDictionary(editor);
    // Bind may return null, which leaves DictionaryLib null and tells the editor that no
    // dictionary is bound.
    boundLibrary() = TDictionaryLibrary::Bind(library, &applicationWindow);
    DictionaryLib = boundLibrary().get();
    if (editor)
        editor->SetDictionaryBound(DictionaryLib != nullptr);
}

void ReleaseDictionary(TEditDi *editor)
{
    if (!boundLibrary())
        return;
    // The library is told to release before it is destroyed, and the global pointer is cleared
    // first.
    boundLibrary()->Release();
    DictionaryLib = nullptr;
    boundLibrary().reset();
    if (editor)
        editor->SetDictionaryBound(false);
}
