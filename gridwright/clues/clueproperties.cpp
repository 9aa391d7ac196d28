#include "clueproperties.h"

#include "cluetext.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/colors.h"
#include "gridwright/core/square.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/notice.h"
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
    if (const std::optional<TClueFontChoice> &font = props.ClueFont) {
        if (font->CharSet != grid.ClueFontCharSet)
            SetClueFontCharSet(grid, font->CharSet);
        // An unchanged colour keeps its value, a system colour among them.
        if (font->Color.isValid() && font->Color != toQColor(grid.ClueFontColor))
            grid.ClueFontColor = toTColor(font->Color);
        SetClueFont(grid, font->Font);
    }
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

// The texts kept in the clue font's character set come in two groups: those
// the clue properties hold, which a template brings along, and those of the
// puzzle's contents, which stay with the puzzle.
enum ClueSetTexts : unsigned {
    PropertyTexts = 1,
    ContentTexts = 2,
    AllClueSetTexts = PropertyTexts | ContentTexts,
};

// Calls visit on every text of groups that the puzzle keeps in its clue
// font's character set, the direction letters each as a text of one letter.
// The alphabet is not among them: it holds grid letters.
template<class Grid, class Visit>
void forEachClueSetText(Grid &grid, unsigned groups, Visit &&visit)
{
    if (groups & PropertyTexts) {
        for (auto *text :
             { &grid.AcrossHeading, &grid.DownHeading, &grid.LinkedClueText, &grid.FillInText })
            visit(*text);
        for (auto *letter : { &grid.AcrossLetter, &grid.DownLetter }) {
            QByteArray text(1, *letter);
            visit(text);
            if constexpr (!std::is_const_v<Grid>)
                *letter = text.isEmpty() ? '\0' : text[0];
        }
    }
    if (!(groups & ContentTexts))
        return;
    for (auto *text : { &grid.Title, &grid.Author, &grid.Copyright, &grid.Description })
        visit(*text);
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

// The letters of the groups' texts, kept in from, and of texts that to has no
// place for, each once, in the order met.
QStringList lettersLost(const TGrid &grid, unsigned groups, const platform::CodePage &from,
                        const platform::CodePage &to, const QStringList &texts = {})
{
    QStringList lost;
    const auto check = [&](const QString &text) {
        for (const QString &c : to.lacking(text)) {
            if (!lost.contains(c))
                lost << c;
        }
    };
    forEachClueSetText(grid, groups,
                       [&](const QByteArray &bytes) { check(from.toQString(bytes)); });
    for (const QString &text : texts)
        check(text);
    return lost;
}

// A letter to has no place for becomes '?'.
void recode(TGrid &grid, unsigned groups, const platform::CodePage &from,
            const platform::CodePage &to)
{
    forEachClueSetText(grid, groups, [&](QByteArray &bytes) {
        bytes = QByteArray::fromStdString(to.fromQString(from.toQString(bytes)));
    });
}

platform::CodePage codePageOf(std::int32_t charSet)
{
    return platform::CodePage(platform::CodePage::fromCharSet(charSet));
}

} // namespace

QStringList ClueLettersLostIn(const TGrid &grid, std::int32_t charSet, const QStringList &texts)
{
    return lettersLost(grid, AllClueSetTexts, clueCodePage(grid), codePageOf(charSet), texts);
}

void SetClueFontCharSet(TGrid &grid, std::int32_t charSet)
{
    recode(grid, AllClueSetTexts, clueCodePage(grid), codePageOf(charSet));
    grid.ClueFontCharSet = charSet;
    grid.Modified = true;
    // The clue font's entry in the font table is the one of its set.
    grid.FontNamesChange();
}

void FitClueTextsToTemplate(TGrid &grid, std::int32_t puzzleCharSet)
{
    const platform::CodePage puzzleSet = codePageOf(puzzleCharSet);
    const platform::CodePage templateSet = clueCodePage(grid);
    const QStringList lost = lettersLost(grid, ContentTexts, puzzleSet, templateSet);
    if (lost.isEmpty()) {
        recode(grid, ContentTexts, puzzleSet, templateSet);
        return;
    }
    // The template's own texts were written for its set; they follow the
    // puzzle's as far as it goes, and the user hears what it cannot hold.
    const QStringList templateLost = lettersLost(grid, PropertyTexts, templateSet, puzzleSet);
    recode(grid, PropertyTexts, templateSet, puzzleSet);
    grid.ClueFontCharSet = puzzleCharSet;
    grid.FontNamesChange();
    QString text = QStringLiteral("The puzzle keeps its own character set: that of the template "
                                  "has no place for these letters of the puzzle's texts:\n%1")
                       .arg(platform::characterNames(lost));
    if (!templateLost.isEmpty())
        text += QStringLiteral("\nThe puzzle's character set has no place for these letters "
                               "of the template's headings, direction letters, linked-clue and "
                               "fill-in texts, which are now \"?\":\n%1\nChange them in Clue "
                               "properties.")
                    .arg(platform::characterNames(templateLost));
    platform::notify(text, QStringLiteral("Open"));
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
