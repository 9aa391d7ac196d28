#include "clueproperties.h"

#include "cluetext.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/square.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/settingsstore.h"

#include <QFont>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <type_traits>

TCluePropRec GetClueProperties(const TGrid &grid)
{
    TCluePropRec props;
    props.ClueFormat = grid.ClueFormat;
    props.AcrossHeading = grid.AcrossHeading;
    props.DownHeading = grid.DownHeading;
    props.ClueNumbering = grid.ClueNumbering;
    props.AcrossLetter = grid.AcrossLetter;
    props.DownLetter = grid.DownLetter;
    props.LinkedClueText = grid.LinkedClueText;
    props.Alphabet = grid.Alphabet;
    props.FillInText = grid.FillInText;
    return props;
}

void SetClueProperties(TGrid &grid, const TCluePropRec &props)
{
    grid.Modified = true;
    grid.ClueFormat = props.ClueFormat;
    grid.AcrossHeading = props.AcrossHeading;
    grid.DownHeading = props.DownHeading;
    grid.ClueNumbering = props.ClueNumbering;
    grid.AcrossLetter = props.AcrossLetter;
    grid.DownLetter = props.DownLetter;
    grid.LinkedClueText = props.LinkedClueText;
    grid.FillInText = props.FillInText;
    // A new code table would renumber a codeword puzzle the user has
    // already worked on; only a new alphabet calls for one.
    if (props.Alphabet != grid.Alphabet) {
        grid.Alphabet = props.Alphabet;
        grid.NewCode();
    }
}

std::optional<std::int32_t> ReadSpacing(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The user's own decimal separator first, the point always.
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // nearbyint rounds in the current mode: an exact half to the even
    // neighbour.
    const double hundredths = std::nearbyint(value * 1000.0);
    if (hundredths < 0 || hundredths > MaxClueSpacing)
        return std::nullopt;
    return std::int32_t(hundredths);
}

TCluePropCheck CheckClueProperties(const QString &numberSpacing, const QString &clueSpacing,
                                   const QByteArray &acrossLetter, const QByteArray &downLetter,
                                   const TCluePrintWidths &widths)
{
    TCluePropCheck check;
    const std::optional<std::int32_t> number = ReadSpacing(numberSpacing);
    if (!number) {
        check.Problem = TCluePropProblem::NumberSpacing;
        return check;
    }
    check.NumberSpacing = *number;
    const std::optional<std::int32_t> clue = ReadSpacing(clueSpacing);
    if (!clue) {
        check.Problem = TCluePropProblem::ClueSpacing;
        return check;
    }
    check.ClueSpacing = *clue;
    // Linked clues tell across from down by these letters alone.
    if (acrossLetter.size() != 1 || downLetter.size() != 1 || acrossLetter == downLetter) {
        check.Problem = TCluePropProblem::Letters;
        return check;
    }
    if (widths.ClueWidth + widths.ClueGutter > MaxClueAndGutter)
        check.Problem = TCluePropProblem::NoAnswerSpace;
    return check;
}

QString CluePropProblemText(TCluePropProblem problem)
{
    switch (problem) {
    case TCluePropProblem::None:
        break;
    case TCluePropProblem::NumberSpacing:
    case TCluePropProblem::ClueSpacing:
        return QStringLiteral("Spacing values must be numbers less than 2cm");
    case TCluePropProblem::Letters:
        return QStringLiteral(
            "The single letters for Across and Down must be one letter long and different");
    case TCluePropProblem::NoAnswerSpace:
        return QStringLiteral("You must leave some space for the answers!");
    }
    return {};
}

QString CluePropProblemCaption(TCluePropProblem problem)
{
    switch (problem) {
    case TCluePropProblem::None:
        break;
    case TCluePropProblem::NumberSpacing:
    case TCluePropProblem::ClueSpacing:
        return QStringLiteral("Number error");
    case TCluePropProblem::Letters:
    case TCluePropProblem::NoAnswerSpace:
        return QStringLiteral("Clue Properties");
    }
    return {};
}

void SetClueFont(TGrid &grid, const QFont &font)
{
    QFont chosen = font;
    if (chosen.pointSize() > 0)
        chosen.setPointSize(std::clamp(chosen.pointSize(), MinClueFontSize, MaxClueFontSize));
    grid.ClueFont = chosen;
    grid.Modified = true;
    // The clue text's font table names the clue font.
    grid.FontNamesChange();
}

namespace {

// Calls visit on every text the puzzle keeps in its clue font's character
// set, the direction letters each as a text of one letter.
template<class Grid, class Visit> void forEachClueSetText(Grid &grid, Visit &&visit)
{
    for (auto *text :
         { &grid.AcrossHeading, &grid.DownHeading, &grid.LinkedClueText, &grid.FillInText,
           &grid.Title, &grid.Author, &grid.Copyright, &grid.Description })
        visit(*text);
    for (auto *letter : { &grid.AcrossLetter, &grid.DownLetter }) {
        QByteArray text(1, *letter);
        visit(text);
        if constexpr (!std::is_const_v<Grid>)
            *letter = text.isEmpty() ? '\0' : text[0];
    }
    for (const auto &square : grid.Squares) {
        for (TClue *clue : { square->AcrossClue.get(), square->DownClue.get() }) {
            if (!clue)
                continue;
            if (clue->PlainText)
                visit(clue->Text);
            visit(clue->Format);
            visit(clue->Explanation);
            if (clue->Link)
                visit(clue->Link->NumberText);
        }
    }
}

} // namespace

QString ClueLettersLostIn(const TGrid &grid, std::int32_t charSet, const QStringList &texts)
{
    const platform::CodePage from = clueCodePage(grid);
    const platform::CodePage to(platform::CodePage::fromCharSet(charSet));
    QString lost;
    const auto check = [&](const QString &text) {
        unsigned char byte = 0;
        for (const QChar c : text) {
            if (!to.fromUnicode(c.unicode(), byte) && !lost.contains(c))
                lost += c;
        }
    };
    forEachClueSetText(grid, [&](const QByteArray &bytes) { check(from.toQString(bytes)); });
    for (const QString &text : texts)
        check(text);
    return lost;
}

void SetClueFontCharSet(TGrid &grid, std::int32_t charSet)
{
    const platform::CodePage from = clueCodePage(grid);
    const platform::CodePage to(platform::CodePage::fromCharSet(charSet));
    forEachClueSetText(grid, [&](QByteArray &bytes) {
        bytes = QByteArray::fromStdString(to.fromQString(from.toQString(bytes)));
    });
    grid.ClueFontCharSet = charSet;
    grid.Modified = true;
    // The clue font's entry in the font table is the one of its set.
    grid.FontNamesChange();
}

void WriteCluePrintDefaults(platform::SettingsKey &key, const TCluePrintWidths &widths)
{
    // Written one by one rather than in a batch: a batch keeps a failed file
    // write to itself, and the user must hear that the defaults were not kept.
    bool ok = key.writeInteger(QStringLiteral("Clue Gutter"), widths.ClueGutter);
    ok = key.writeInteger(QStringLiteral("Clue Width"), widths.ClueWidth) && ok;
    ok = key.writeInteger(QStringLiteral("Column Space"), widths.ColumnSpace) && ok;
    if (!ok)
        throw platform::Error(QStringLiteral("The clue printing settings could not be saved"),
                              QStringLiteral("Clue Properties"));
}
