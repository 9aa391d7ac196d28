// Insert image file and Paste image in a puzzle window, with JPEGs: one
// past the bound on its scans, cut short or damaged is refused with a
// message box before the picture dialog opens, and the puzzle stays as it
// was; a sound one is inserted.

#include "gridwright/app/puzzlewindowfixture.h"
#include "jpegfiles.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "gridwright/core/ui/pastedi.h"

#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using platform::ScopedMessageAnswers;

namespace {

class InsertJpegTest : public PuzzleWindowTest
{
protected:
    TCWWin *window = nullptr;
    int dialogs = 0;

    void SetUp() override
    {
        PuzzleWindowTest::SetUp();
        window = open(writePuzzleFile({ ".....", ".....", ".....", ".....", "....." }, "P.GW4"));
        ASSERT_NE(window, nullptr);
        window->execPasteDialog = [this](TPasteDi &) {
            ++dialogs;
            return int(QDialog::Accepted);
        };
    }

    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        close(window);
        PuzzleWindowTest::TearDown();
    }

    // Insert image file with the bytes in a file of the name; the message
    // boxes it showed, each as its caption and text on a line.
    std::string insert(const QString &name, const QByteArray &bytes)
    {
        const QString file = home.file(name);
        EXPECT_TRUE(writeWholeFile(file, bytes));
        window->chooseImageFile = [file] { return file; };
        ScopedMessageAnswers answers;
        window->Insertimagefromfile1Click();
        return shown(answers);
    }

    // Paste image with the bytes on the clipboard as a JPEG.
    std::string paste(const QByteArray &bytes)
    {
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/jpeg"), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        ScopedMessageAnswers answers;
        window->PasteImage1Click();
        return shown(answers);
    }

    static std::string shown(const ScopedMessageAnswers &answers)
    {
        QString texts;
        for (const platform::MessageRequest &request : answers.requests())
            texts += request.caption + QStringLiteral(": ") + request.text + QLatin1Char('\n');
        return texts.toStdString();
    }
};

TEST_F(InsertJpegTest, AJpegPastItsBoundsIsRefusedAndNothingIsInserted)
{
    JpegCoding coding;
    coding.progressive = true;
    const QByteArray progressive = writeJpeg(jpegTestPicture(48, 40), coding);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString reason;
    } refused[] = {
        { "hidden.jpg", jpegInScans(progressive, 4000, true), QStringLiteral("it is damaged") },
        { "scans.jpg", jpegInScans(progressive, 4000), tooManyScans() },
        { "cut.jpg", cutJpeg(progressive, 60, true), QStringLiteral("it is cut short") },
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(insert(QString::fromLatin1(r.name), r.bytes),
                  QStringLiteral("Insert image: Cannot read the picture %1: %2\n")
                      .arg(QString::fromLatin1(r.name), r.reason)
                      .toStdString());
        EXPECT_EQ(paste(r.bytes),
                  QStringLiteral("Insert image: Cannot read the picture on the clipboard: %1\n")
                      .arg(r.reason)
                      .toStdString());
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(window->Grid->Images.empty());
        EXPECT_FALSE(window->Grid->Modified);
    }

    // The same picture whole, in as many scans as a picture may have, is
    // inserted both ways.
    const QByteArray sound = jpegInScans(progressive, platform::MaxJpegScans);
    EXPECT_EQ(insert(QStringLiteral("sound.jpg"), sound), "");
    EXPECT_EQ(paste(sound), "");
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(window->Grid->Images.size(), 2u);
    EXPECT_TRUE(window->Grid->Modified);
    for (const auto &image : window->Grid->Images) {
        EXPECT_TRUE(QImage::fromData(image->Data, "BMP").convertToFormat(QImage::Format_RGB32)
                    == QImage::fromData(sound).convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
