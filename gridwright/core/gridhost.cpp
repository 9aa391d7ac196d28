#include "gridhost.h"

#include "mainwin.h"

#include "gridwright/words/wordlist.h"

namespace {

// Without a host of its own a grid reads the main window's settings and
// lists, or the settings' defaults while there is no main window.
class MainGridHost : public TGridHost
{
public:
    TColor SelectedBackground() const override
    {
        return Main ? Main->SelectedBackground : TGridHost::SelectedBackground();
    }
    TColor SelectedForeground() const override
    {
        return Main ? Main->SelectedForeground : TGridHost::SelectedForeground();
    }
    TColor CursorColor() const override { return Main ? ::CursorColor : TGridHost::CursorColor(); }
    bool AutofindAlternatives() const override { return Main && Main->AutofindAlternatives; }
    bool CheckIntersects() const override { return Main && Main->CheckIntersects; }
    TWordListEntries WordLists() const override
    {
        TWordListEntries lists;
        if (Main) {
            for (const auto &list : Main->WordLists)
                lists.append({ list->GetName(), list.get() });
        }
        return lists;
    }
};

MainGridHost mainHost;
TGridHost *installedHost = nullptr;

} // namespace

TGridHost &gridHost()
{
    return installedHost ? *installedHost : mainHost;
}

TGridHost *setGridHost(TGridHost *host)
{
    TGridHost *previous = installedHost;
    installedHost = host;
    return previous;
}
