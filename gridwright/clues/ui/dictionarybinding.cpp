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

void BindDictionary(const QString &library)
{
    ReleaseDictionary();
    boundLibrary() = TDictionaryLibrary::Bind(library, &applicationWindow);
    DictionaryLib = boundLibrary().get();
    if (EditDi)
        EditDi->SetDictionaryBound(DictionaryLib != nullptr);
}

void ReleaseDictionary()
{
    if (!boundLibrary())
        return;
    boundLibrary()->Release();
    DictionaryLib = nullptr;
    boundLibrary().reset();
    if (EditDi)
        EditDi->SetDictionaryBound(false);
}
