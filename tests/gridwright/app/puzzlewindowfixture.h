#pragma once

// A main window started without a puzzle, as the program starts it, its
// settings in a home of its own, for tests that open, edit and save puzzles
// in puzzle windows.

#include "gridwright/core/gridfixture.h"
#include "gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"

#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

class PuzzleWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SettingsKey settings(SettingsKeyPath);
        settings.writeInteger("Use Count", 1);
        settings.writeString("List Dir", home.file("lists"));
        settings.writeString("Settings File", home.file("SETTINGS.BIN"));
        settings.writeString("Template Dir", home.file("templates"));
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        main->createStartupForms();
        main->WMAfterCreate();
    }

    void TearDown() override
    {
        main.reset();
        QDir::setCurrent(savedDir);
    }

    // The puzzle of the rows (as gridFromRows reads them) in a file of the
    // home.
    QString writePuzzleFile(const QStringList &rows, const QString &name)
    {
        const QString path = home.file(name);
        EXPECT_TRUE(writeWholeFile(path, writePuzzle(*gridFromRows(rows))));
        return path;
    }

    TCWWin *open(const QString &path)
    {
        TCWWin *window = nullptr;
        main->OpenFile(path, false, false, window);
        return window;
    }

    // Closes the window without asking to save.
    void close(TCWWin *window)
    {
        window->Grid->Modified = false;
        window->subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempHome home;
    QString savedDir = QDir::currentPath();
    std::unique_ptr<TMain> main;
};
