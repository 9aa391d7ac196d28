// Every picture file we write, read back by the programs others will open it
// with: libwmf's wmf2svg and ImageMagick for ".WMF", ImageMagick for ".BMP".

#include "gridwright/core/gridfixture.h"
#include "platform/metafiletools.h"
#include "testutil.h"

#include "gridwright/output/gridrender.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace {

struct Fixture
{
    const char *name;
    std::function<std::unique_ptr<TGrid>()> make;
    bool codeword = false;
};

std::unique_ptr<TGrid> plain()
{
    return gridFromRows({ "SCALE", "H#R#A", "ARENA", "D#O#S", "EASEL" });
}

std::unique_ptr<TGrid> barred()
{
    auto grid = gridFromRows({ "BARS", "AREA", "RENT", "SATE" });
    grid->ToggleLeftBar(*grid->SquareAt(3, 2));
    grid->ToggleTopBar(*grid->SquareAt(2, 3));
    return grid;
}

std::unique_ptr<TGrid> clueSquares()
{
    return gridFromRows({ "*CAT", "*ODE", "*WET", "##*S" });
}

std::unique_ptr<TGrid> codeword()
{
    auto grid = plain();
    grid->Numbering = nmByLetter;
    grid->Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    grid->CodeTable = "QWERTYUIOPASDFGHJKLZXCVBNM";
    return grid;
}

std::unique_ptr<TGrid> labelled()
{
    auto grid = plain();
    grid->SideLabels = true;
    grid->ColLabelStyle = lsAlphabet;
    grid->RowLabelStyle = lsRoman;
    grid->Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return grid;
}

std::unique_ptr<TGrid> large()
{
    QStringList rows;
    for (int r = 0; r < 25; ++r) {
        QString row;
        for (int c = 0; c < 25; ++c)
            // Letters along the edges only: ImageMagick takes about a tenth of a
            // second for every letter of a metafile.
            if (r % 4 == 3 && c % 4 == 3)
                row += '#';
            else if (r == 0 || c == 0 || r == 24 || c == 24)
                row += QChar('A' + (r + c) % 26);
            else
                row += '.';
        rows << row;
    }
    auto grid = gridFromRows(rows);
    grid->ThickBorder = true;
    return grid;
}

const Fixture Fixtures[] = {
    { "plain", plain },
    { "bars", barred },
    { "clue squares", clueSquares },
    { "codeword", codeword, true },
    { "labels", labelled },
    { "25x25", large },
};

struct Kind
{
    TPictureItem item;
    const char *name;
    bool letters;
};

const Kind Kinds[] = {
    { TPictureItem::Puzzle, "puzzle", false },
    { TPictureItem::Solution, "solution", true },
    { TPictureItem::NumberedSolution, "numbered", true },
    { TPictureItem::CodeGrid, "code grid", false },
    { TPictureItem::CodeSolution, "code solution", true },
};

bool isCode(TPictureItem item)
{
    return item == TPictureItem::CodeGrid || item == TPictureItem::CodeSolution;
}

// The darkest grey in a small square round a point.
int darkest(const QImage &image, QPointF at, int radius = 2)
{
    int least = 255;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(p))
                least = std::min(least, qGray(image.pixel(p)));
        }
    }
    return least;
}

int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
    }
    return ink;
}

// Where the grid lies in a picture of the item: the logical size of the
// picture, the cell and the corner of the first square, all as the renderer
// lays them out.
struct Layout
{
    int width, cell, origin, cols, rows;
    bool labels;
};

Layout layoutOf(const TGrid &puzzle, TPictureItem item)
{
    const bool code = isCode(item);
    const int cols = code ? int(puzzle.Alphabet.size() + 1) / 2 : puzzle.Cols;
    const int rows = code ? 2 : puzzle.Rows;
    const bool labels = !code && puzzle.SideLabels
        && (item == TPictureItem::Puzzle || item == TPictureItem::NumberedSolution);
    const int c = cols + labels, r = rows + labels;
    const int u = 16000 / std::max(c, r);
    const int l = std::max(u * puzzle.LineWidthRatio / 100, 1);
    const int b = puzzle.ThickBorder ? std::max(u * puzzle.BarWidthRatio / 100, 2) : l;
    const int origin = labels ? u + l / 2 : b - l + l / 2;
    return { c * u + l / 2 + (l + 1) / 2 + 2 * (b - l), u, origin, cols, rows, labels };
}

// Runs ImageMagick's mogrify once over every file of a kind in a folder,
// drawing each as a PNG beside it (one program start for many pictures).
bool drawAll(const QString &dir, const QString &pattern, int density)
{
    QStringList args;
    if (density > 0)
        args << "-density" << QString::number(density);
    args << "-background"
         << "white"
         << "-flatten"
         << "-format"
         << "png";
    for (const QString &name : QDir(dir).entryList({ pattern }, QDir::Files))
        args << QDir(dir).filePath(name);
    QByteArray said;
    const bool ok = runTool("mogrify", args, &said) == 0;
    EXPECT_TRUE(ok) << said.constData();
    return ok;
}

QImage drawn(const QString &path)
{
    return QImage(QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + ".png")
        .convertToFormat(QImage::Format_RGB32);
}

// One picture of one fixture, so each runs as a test of its own:
// ImageMagick draws every letter of a metafile on its own, which takes
// seconds for a large grid.
struct Case
{
    int fixture;
    int kind;
};

QList<Case> cases()
{
    QList<Case> out;
    for (int f = 0; f < int(std::size(Fixtures)); ++f) {
        for (int k = 0; k < int(std::size(Kinds)); ++k) {
            if (!isCode(Kinds[k].item) || Fixtures[f].codeword)
                out.append({ f, k });
        }
    }
    return out;
}

class MetafileExport : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(toolInstalled("wmf2svg")) << "libwmf-bin is missing (scripts/setup.sh)";
        ASSERT_TRUE(toolInstalled("convert")) << "imagemagick is missing (scripts/setup.sh)";
    }
    TempHome home;
};

TEST_P(MetafileExport, ReadsBackAsTheGrid)
{
    constexpr int Density = 127; // five pixels a millimetre
    const Fixture &fixture = Fixtures[GetParam().fixture];
    const Kind &kind = Kinds[GetParam().kind];
    auto grid = fixture.make();
    const QByteArray file = PictureFile(*grid, kind.item, TPictureFormat::Metafile);
    const QString wmf = home.file("picture.wmf");
    ASSERT_TRUE(writeWholeFile(wmf, file));

    // libwmf reads every record, and every text we wrote comes out.
    QByteArray said;
    const QString svgFile = home.file("picture.svg");
    ASSERT_EQ(runTool("wmf2svg", { "-o", svgFile, wmf }, &said), 0) << said.constData();
    const QByteArray svg = readWholeFile(svgFile);
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_EQ(svg.count("<text"), recordsOf(walkMetafile(file.mid(22)), 0x0521).size());

    const QImage image = magickImage(wmf, Density, home.file("picture.png"));
    ASSERT_FALSE(image.isNull());
    const int xExt = std::int16_t(u16At(file, 10));
    const int yExt = std::int16_t(u16At(file, 12));
    EXPECT_NEAR(image.width(), xExt * Density / 2540.0, 2);
    EXPECT_NEAR(image.height(), yExt * Density / 2540.0, 2);

    const Layout layout = layoutOf(*grid, kind.item);
    if (layout.labels) {
        // ImageMagick stretches what was drawn over the whole picture, and
        // the labels start where their text does; so here only the grid's
        // outer lines at the far edges, and the labels in libwmf's text.
        EXPECT_LT(darkest(image, QPointF(image.width() - 1, image.height() / 2)), 96);
        EXPECT_LT(darkest(image, QPointF(image.width() / 2, image.height() - 1)), 96);
        for (const char *label : { ">A<", ">E<", ">I<", ">V<" })
            EXPECT_TRUE(svg.contains(label)) << label;
        return;
    }
    const double scale = double(image.width()) / layout.width;
    auto pixel = [&](double x, double y) {
        return QPointF((layout.origin + x * layout.cell) * scale,
                       (layout.origin + y * layout.cell) * scale);
    };
    // The outer lines and the line after the first column.
    EXPECT_LT(darkest(image, pixel(0, 0.5)), 96);
    EXPECT_LT(darkest(image, pixel(1, 0.5)), 96);
    EXPECT_LT(darkest(image, pixel(layout.cols, 0.5)), 96);
    EXPECT_LT(darkest(image, pixel(0.5, layout.rows)), 96);

    // The lower part of the last square, below where numbers go: the letter
    // in the puzzle's solutions, nothing in the empty grids. (The key's last
    // code is a letter the fixture does not use.)
    const int c = layout.cols, r = layout.rows;
    const QPointF from = pixel(c - 0.75, r - 0.6), to = pixel(c - 0.15, r - 0.1);
    const int ink = inkIn(image, QRectF(from, to).toRect());
    if (!kind.letters) {
        EXPECT_EQ(ink, 0);
    } else if (!isCode(kind.item)) {
        EXPECT_GT(ink, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MetafileExport, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case> &info) {
                             QString name = QString::fromLatin1(Fixtures[info.param.fixture].name)
                                 + "_" + QString::fromLatin1(Kinds[info.param.kind].name);
                             name.remove(' ');
                             return name.toStdString();
                         });

TEST(BitmapExport, OpensWithItsSizeAndDepth)
{
    ASSERT_TRUE(toolInstalled("identify")) << "imagemagick is missing (scripts/setup.sh)";
    TempHome home;
    struct Expected
    {
        QString name;
        QSize size;
        bool mono;
    };
    QList<Expected> files;
    for (const Fixture &fixture : Fixtures) {
        for (const Kind &kind : Kinds) {
            if (isCode(kind.item) && !fixture.codeword)
                continue;
            for (bool mono : { false, true }) {
                auto grid = fixture.make();
                const QImage bitmap = MakeBitmap(*grid, kind.item, mono, 96);
                const QString name = QString("%1.bmp").arg(files.size());
                ASSERT_TRUE(writeWholeFile(home.file(name), BitmapFile(bitmap)));
                files.append({ name, bitmap.size(), mono });
            }
        }
    }
    QByteArray said;
    QStringList args { "-format", "%f %w %h %z\n" };
    for (const Expected &e : files)
        args << home.file(e.name);
    ASSERT_EQ(runTool("identify", args, &said), 0) << said.constData();
    QMap<QString, QList<QByteArray>> seen;
    for (const QByteArray &line : said.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() == 4)
            seen.insert(QString::fromLatin1(fields[0]), fields);
    }
    ASSERT_TRUE(drawAll(home.path(), "*.bmp", 0));
    for (const Expected &e : files) {
        SCOPED_TRACE(e.name.toStdString());
        ASSERT_TRUE(seen.contains(e.name)) << said.constData();
        EXPECT_EQ(seen[e.name][1].toInt(), e.size.width());
        EXPECT_EQ(seen[e.name][2].toInt(), e.size.height());
        EXPECT_EQ(seen[e.name][3].toInt(), e.mono ? 1 : 8); // bits per sample
        EXPECT_EQ(u16At(readWholeFile(home.file(e.name)), 28), e.mono ? 1 : 24);
        // ImageMagick sees the grid's outer line where we drew it.
        const QImage back = drawn(home.file(e.name));
        ASSERT_EQ(back.size(), e.size);
        EXPECT_LT(qGray(back.pixel(back.width() / 2, back.height() - 1)), 96);
    }
}

} // namespace
