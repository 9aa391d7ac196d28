/*
 * Fills a combo box with colour entries and draws each one with a swatch and its name, both in the
 * popup list, through an item delegate, and in the closed box. rebuildItems takes the entry count
 * and colours from the Colours array, lets the form's callbacks override them, stores each colour
 * as item data and then reselects the remembered colour. SetShowNone and SetShowDefault rearrange
 * Colours and rebuild. A user's choice updates the stored colour and emits selectedColorChanged,
 * while SetSelectedColor only moves the current index.
 */
#include "colorcombobox.h"

#include "gridwright/core/colors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

struct NamedColor
{
    TColor color;
    const char *name;
};

// Names are matched to colours by exact value only; the table also seeds the first 16 entries.
constexpr NamedColor basicColors[16] = {
    { 0x000000, "Black" },  { 0x000080, "Maroon" },  { 0x008000, "Green" }, { 0x008080, "Olive" },
    { 0x800000, "Navy" },   { 0x800080, "Purple" },  { 0x808000, "Teal" },  { 0x808080, "Gray" },
    { 0xC0C0C0, "Silver" }, { 0x0000FF, "Red" },     { 0x00FF00, "Lime" },  { 0x00FFFF, "Yellow" },
    { 0xFF0000, "Blue" },   { 0xFF00FF, "Fuchsia" }, { 0xFFFF00, "Aqua" },  { 0xFFFFFF, "White" },
};

QString colorName(TColor color)
{
    if (color == clDefault)
        return QStringLiteral("Default");
    if (color == clNone)
        return QStringLiteral("None");
    for (const NamedColor &c : basicColors) {
        if (c.color == color)
            return QString::fromLatin1(c.name);
    }
    // Any other value shows as '$' and eight upper-case hex digits, e.g. 0xABCDEF gives
    // "$00ABCDEF".
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

class ColorItemDelegate : public QStyledItemDelegate
{
public:
    explicit ColorItemDelegate(TColorComboBox *box) : QStyledItemDelegate(box), m_box(box) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_box->drawEntry(painter, index.row(), option.rect, option.state);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Every entry has the same height: the swatch needs room above and below.
        return QSize(m_box->PictureWidth() + 80, option.fontMetrics.height() + 8);
    }

private:
    TColorComboBox *m_box;
};

} // namespace

TColorComboBox::TColorComboBox(QWidget *parent) : QComboBox(parent)
{
    for (int i = 0; i < 16; ++i)
        Colours[i] = basicColors[i].color;
    // Slots 16 and 17 hold Default and then None, the order used when both are shown.
    Colours[16] = clDefault;
    Colours[17] = clNone;
    setItemDelegate(new ColorItemDelegate(this));
    // activated fires only on a user choice, so selecting by code never emits
    // selectedColorChanged.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_selectedColor = EntryColor(index);
        emit selectedColorChanged(m_selectedColor);
    });
    rebuildItems();
}

void TColorComboBox::SetShowNone(bool show)
{
    m_showNone = show;
    // None goes after Default when Default is shown, otherwise straight after the 16 basic
    // colours. Turning it off leaves Colours as is; the smaller entry count drops it.
    if (m_showNone)
        Colours[m_showDefault ? 17 : 16] = clNone;
    rebuildItems();
}

void TColorComboBox::SetShowDefault(bool show)
{
    m_showDefault = show;
    if (m_showDefault) {
        Colours[16] = clDefault;
        Colours[17] = clNone;
    } else {
        Colours[16] = clNone;
    }
    rebuildItems();
}

void TColorComboBox::SetSelectedColor(TColor color)
{
    m_selectedColor = color;
    // Searching from the end makes the last matching entry win when a callback has added
    // duplicates.
    for (int i = count() - 1; i >= 0; --i) {
        if (EntryColor(i) == color) {
            setCurrentIndex(i);
            return;
        }
    }
    // Fallback: compare red-green-blue values, treating Default as the colour it paints. With no
    // match the box shows nothing, but m_selectedColor keeps the value.
    const TColor rgb = colorToRgb(color == clDefault ? m_defaultColor : color);
    for (int i = count() - 1; i >= 0; --i) {
        if (colorToRgb(EntryColor(i)) == rgb) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

void TColorComboBox::SetPictureWidth(int width)
{
    m_pictureWidth = width;
    update();
    view()->viewport()->update();
}

void TColorComboBox::SetDefaultColor(TColor color)
{
    m_defaultColor = color;
    update();
}

TColor TColorComboBox::EntryColor(int index) const
{
    return itemData(index).value<TColor>();
}

void TColorComboBox::rebuildItems()
{
    // clear() drops the current entry, so the selection is saved first and restored at the end.
    const TColor kept = m_selectedColor;
    clear();
    // 16, 17 or 18 entries before OnGetColorNum may change the count.
    int entries = 16 + (m_showNone ? 1 : 0) + (m_showDefault ? 1 : 0);
    if (OnGetColorNum)
        OnGetColorNum(this, entries);
    for (int i = 0; i < entries; ++i) {
        // Only OnGetColor knows the colours past the array.
        TColor color = i < 18 ? Colours[i] : clNone;
        QString name = colorName(color);
        if (OnGetColor)
            OnGetColor(this, i, color, name);
        addItem(name, QVariant::fromValue<TColor>(color));
    }
    SetSelectedColor(kept);
}

void TColorComboBox::drawEntry(QPainter *painter, int index, const QRect &rect, QStyle::State state)
{
    painter->save();
    const bool selected = state & QStyle::State_Selected;
    painter->fillRect(rect, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    // An index of -1 (no selection) or one out of range paints only the background.
    if (index >= 0 && index < count()) {
        const QRect inner = rect.adjusted(3, 3, -3, -3);
        int textLeft = inner.left();
        if (PictureWidth() > 0) {
            const QRect swatch(inner.left(), inner.top() + 2, PictureWidth(), inner.height() - 4);
            const TColor color = EntryColor(index);
            // Default paints as m_defaultColor; a colour that toQColor turns into an invalid
            // QColor gets an empty outlined swatch.
            const QColor fill = toQColor(color == clDefault ? m_defaultColor : color);
            painter->setPen(palette().color(QPalette::Text));
            painter->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
            // The text starts 3 pixels right of the swatch.
            textLeft = swatch.right() + 1 + 3;
        }
        painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            QRect(textLeft, inner.top(), inner.right() - textLeft + 1, inner.height()),
            Qt::AlignLeft | Qt::AlignVCenter, itemText(index));
    }
    painter->restore();
    // Called after restore, so the form's drawing starts from the caller's painter state.
    if (OnDrawItem)
        OnDrawItem(this, painter, index, rect, state);
}

void TColorComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and the arrow; drawEntry then paints the current entry into
    // the edit field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    drawEntry(&painter, currentIndex(), field, QStyle::State_None);
}
