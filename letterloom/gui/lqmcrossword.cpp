#include "lqmcrossword.h"

#include "letterloom/core/crossword.h"
#include "letterloom/core/crosswordpicture.h"
#include "letterloom/core/letterloom1.h"
#include "lqm.h"

#include <QGuiApplication>

void attachCrossword(LQM &window)
{
    // The generator keeps the grid's extent for the pictures drawn after the
    // run; the run and the picture share it.
    auto gen = std::make_shared<CrosswordGenerator>();
    window.setGenerator(PuzzleType::Crossword, crosswordSpec(gen));
    window.MakeCPPicture = [gen, &window](bool Key) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        window.BMP = crosswordImage(window.list().PuzzleArray, gen->Extent, Key, window.options(),
                                    CrosswordPictureDotsPerInch);
        window.BMPBoxes = crosswordBoxes(window.list().PuzzleArray, gen->Extent);
        QGuiApplication::restoreOverrideCursor();
    };
}
