#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace Ui {
class LQTitlePage;
}

// The title page: reveals the title picture over its background with a
// vertical venetian-blind wipe, then hands over to the main window.
class LQTitlePage : public QWidget
{
    Q_OBJECT

public:
    enum { RevealPending = 1, FinishPending = 4 };
    // Stripe width of the start-up wipe: each step lasts 100 ms.
    static constexpr int StartupStripeWidth = 10;

    explicit LQTitlePage(QWidget *parent = nullptr);
    ~LQTitlePage() override;

    // Reveals source at its place (sourcePos on this page) in stripeWidth
    // steps lasting at least msecdelay / stripeWidth ms each. The wipe runs
    // on a timer, so the program stays responsive; wipeFinished() follows.
    void VenetianBlindVert(const QImage &source, QPoint sourcePos, int stripeWidth, int msecdelay);

    // The rectangles of source that step (1..stripeWidth) shows: one per
    // whole stripe, each step units wide from the stripe's left edge. A last
    // stripe narrower than the stripe width is left out.
    static QList<QRect> wipeRects(int sourceWidth, int sourceHeight, int stripeWidth, int step);
    static int stepDelay(int msecdelay, int stripeWidth);

    std::int16_t TitleState = RevealPending;
    QTimer Timer1;
    // The wipe's clock, open like Timer1 so that tests can drive it.
    QTimer WipeTimer;

signals:
    void wipeFinished();
    // The finish tick: the main window takes over.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Timer1_Timer();
    void wipeStep();

    Ui::LQTitlePage *ui;
    QImage m_background;
    QImage m_title;
    QPoint m_titlePos;
    // The picture box's display setting switched on after the wipe.
    bool m_titleShown = false;
    bool m_cursorSet = false;

    QImage m_wipeSource;
    QPoint m_wipePos;
    int m_stripeWidth = 0;
    int m_wipeStep = 0;
};
