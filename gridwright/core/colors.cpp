#include "colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

struct SystemColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The nearest palette colour for each Windows system colour index.
constexpr SystemColor systemColors[] = {
    { QPalette::Active, QPalette::Button }, // scroll bar
    { QPalette::Active, QPalette::Dark }, // desktop
    { QPalette::Active, QPalette::Highlight }, // active caption
    { QPalette::Inactive, QPalette::Mid }, // inactive caption
    { QPalette::Active, QPalette::Window }, // menu
    { QPalette::Active, QPalette::Base }, // window
    { QPalette::Active, QPalette::Shadow }, // window frame
    { QPalette::Active, QPalette::WindowText }, // menu text
    { QPalette::Active, QPalette::Text }, // window text
    { QPalette::Active, QPalette::HighlightedText }, // caption text
    { QPalette::Active, QPalette::Window }, // active border
    { QPalette::Active, QPalette::Window }, // inactive border
    { QPalette::Active, QPalette::Mid }, // application workspace
    { QPalette::Active, QPalette::Highlight }, // highlight
    { QPalette::Active, QPalette::HighlightedText }, // highlight text
    { QPalette::Active, QPalette::Button }, // button face
    { QPalette::Active, QPalette::Dark }, // button shadow
    { QPalette::Disabled, QPalette::Text }, // grey text
    { QPalette::Active, QPalette::ButtonText }, // button text
    { QPalette::Inactive, QPalette::WindowText }, // inactive caption text
    { QPalette::Active, QPalette::Light }, // button highlight
    { QPalette::Active, QPalette::Shadow }, // 3-D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 3-D light
    { QPalette::Active, QPalette::ToolTipText }, // tool-tip text
    { QPalette::Active, QPalette::ToolTipBase }, // tool-tip background
    { QPalette::Active, QPalette::Window }, // (unused index)
    { QPalette::Active, QPalette::Link }, // hot-tracked item
    { QPalette::Active, QPalette::Highlight }, // active caption gradient
    { QPalette::Inactive, QPalette::Mid }, // inactive caption gradient
    { QPalette::Active, QPalette::Highlight }, // menu highlight
    { QPalette::Active, QPalette::Window }, // menu bar
};

} // namespace

TColor colorToRgb(TColor color)
{
    if (!isSystemColor(color))
        return color;
    const unsigned index = color & 0xFF;
    if (index >= std::size(systemColors))
        return 0; // Windows answers black for an unknown index
    const SystemColor &sc = systemColors[index];
    return toTColor(QGuiApplication::palette().color(sc.group, sc.role));
}

TColor toTColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

QColor toQColor(TColor color)
{
    const TColor rgb = colorToRgb(color);
    if (rgb > 0xFFFFFF)
        return {};
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
