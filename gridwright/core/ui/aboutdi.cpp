/*
 * Draws the about and splash window entirely by hand in paintEvent: a frameless, always-on-top
 * dialog centred on a screen, with a cream background, a 5 by 5 crossword emblem and the program's
 * title. Any mouse press or key press rejects it, so it needs no button.
 */
#include "aboutdi.h"

#include "ui_aboutdi.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TAboutDi::TAboutDi(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutDi>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The picture covers every pixel, so there is no background to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Centres on the parent's screen, or on the primary screen when there is no parent; with no
    // screen at all the dialog stays where Qt puts it.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TAboutDi::~TAboutDi() = default;

void TAboutDi::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, QColor(0xF4, 0xF1, 0xE8));
    p.setPen(QPen(Qt::black, 2));
    // Inset by 1 so the 2-pixel pen lies wholly inside the widget.
    p.drawRect(all.adjusted(1, 1, -1, -1));

    // A small crossword corner as the emblem.
    const int cell = 28;
    const QPoint origin(34, 58);
    const char *pattern[] = { "GRID#", "R#O#W", "IDEAS", "D#S#T", "#WORD" };
    QFont letters = font();
    // Letters are two thirds of a cell: 28 * 2 / 3 = 18 pixels.
    letters.setPixelSize(cell * 2 / 3);
    letters.setBold(true);
    p.setFont(letters);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const QRect square(origin + QPoint(col * cell, row * cell), QSize(cell, cell));
            const char ch = pattern[row][col];
            // '#' marks a black square, which gets no letter.
            p.fillRect(square, ch == '#' ? Qt::black : Qt::white);
            p.setPen(Qt::black);
            p.drawRect(square);
            if (ch != '#')
                p.drawText(square, Qt::AlignCenter, QString(QLatin1Char(ch)));
        }
    }

    QFont title = font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(200, 60, 300, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Gridwright 4"));
    QFont small = font();
    small.setPixelSize(16);
    p.setFont(small);
    p.drawText(QRect(200, 120, 300, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Crossword construction"));
}

void TAboutDi::mousePressEvent(QMouseEvent *)
{
    reject();
}

void TAboutDi::keyPressEvent(QKeyEvent *)
{
    reject();
}
