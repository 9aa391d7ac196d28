/*
 * Shows a splash page that, once shown, waits a second, wipes the title picture in over its
 * background in vertical stripes, waits another second, then hides and emits finished(). Timer1
 * times both waits, and TitleState tells which wait a tick ends. WipeTimer times the wipe steps,
 * and each step repaints a wider slice of every stripe. The wipe's end comes back through
 * wipeFinished(), which shows the whole title, moves to FinishPending and restarts Timer1. A wait
 * cursor is held from the first showing to the finish, and the destructor releases it if the page
 * goes first.
 */
#include "lqtitlepage.h"
#include "ui_lqtitlepage.h"

#include "letterloom/core/llround.h"
#include "titlepictures.h"

#include <QApplication>
#include <QPainter>

LQTitlePage::LQTitlePage(QWidget *parent)
    : QWidget(parent), ui(new Ui::LQTitlePage), m_background(titleBackground()),
      m_title(titlePicture())
{
    ui->setupUi(this);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    const int margin = 20;
    // The page is the picture plus a 20-pixel border all round, so 415 x 134 becomes 455 x 174.
    setFixedSize(m_background.width() + 2 * margin, m_background.height() + 2 * margin);
    m_titlePos = QPoint(margin, margin);
    TitleState = RevealPending;
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &LQTitlePage::Timer1_Timer);
    connect(&WipeTimer, &QTimer::timeout, this, &LQTitlePage::wipeStep);
    connect(this, &LQTitlePage::wipeFinished, this, [this] {
        m_titleShown = true;
        update();
        TitleState = FinishPending;
        Timer1.start();
    });
}

LQTitlePage::~LQTitlePage()
{
    // Balances the override cursor when the page is destroyed before the finish tick released it.
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
    delete ui;
}

void LQTitlePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a first showing starts the sequence. Once Timer1 or the wipe is running, or the state
    // has moved on, showing the page again changes nothing.
    if (TitleState == RevealPending && !Timer1.isActive() && !WipeTimer.isActive()) {
        if (!m_cursorSet) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_cursorSet = true;
        }
        Timer1.start();
    }
}

void LQTitlePage::Timer1_Timer()
{
    if (TitleState == RevealPending) {
        // The wipe has its own clock; this timer waits for it.
        Timer1.stop();
        VenetianBlindVert(m_title, m_titlePos, StartupStripeWidth, 1000);
    } else if (TitleState == FinishPending) {
        Timer1.stop();
        if (m_cursorSet) {
            QApplication::restoreOverrideCursor();
            m_cursorSet = false;
        }
        hide();
        emit finished();
    }
}

void LQTitlePage::VenetianBlindVert(const QImage &source, QPoint sourcePos, int stripeWidth,
                                    int msecdelay)
{
    // A width of zero or less has no steps. Finishing at once also keeps stepDelay from dividing
    // by zero.
    if (stripeWidth <= 0) {
        emit wipeFinished();
        return;
    }
    m_wipeSource = source;
    m_wipePos = sourcePos;
    m_stripeWidth = stripeWidth;
    m_wipeStep = 0;
    WipeTimer.start(stepDelay(msecdelay, stripeWidth));
}

void LQTitlePage::wipeStep()
{
    // The step grows before the repaint, so the first tick already shows one column of each
    // stripe.
    ++m_wipeStep;
    update();
    if (m_wipeStep >= m_stripeWidth) {
        WipeTimer.stop();
        emit wipeFinished();
    }
}

QList<QRect> LQTitlePage::wipeRects(int sourceWidth, int sourceHeight, int stripeWidth, int step)
{
    QList<QRect> rects;
    if (stripeWidth <= 0)
        return rects;
    // The stripe count may be fractional, and only whole stripes get a rectangle. For 415 pixels
    // at width 10 the count is 41.5, so the loop runs stripe 0 to 40, and step 3 gives 41
    // rectangles 3 pixels wide at x 0, 10, ..., 400.
    const double stripes = double(sourceWidth) / stripeWidth;
    for (int stripe = 0; stripe <= stripes - 1; ++stripe)
        rects.append(QRect(stripe * stripeWidth, 0, step, sourceHeight));
    return rects;
}

int LQTitlePage::stepDelay(int msecdelay, int stripeWidth)
{
    // For example, 1000 ms over 10 steps gives 100 ms a step, and 1000 ms over 3 steps gives
    // 333.33, rounded to 333.
    return int(letterloom::roundHalfEven(double(msecdelay) / stripeWidth));
}

void LQTitlePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.drawImage(m_titlePos, m_background);
    // After the wipe the whole title is drawn, including the narrow last stripe that the wipe
    // rectangles leave out.
    if (m_titleShown) {
        p.drawImage(m_titlePos, m_title);
        return;
    }
    if (m_wipeStep > 0 && !m_wipeSource.isNull()) {
        for (const QRect &r :
             wipeRects(m_wipeSource.width(), m_wipeSource.height(), m_stripeWidth, m_wipeStep))
            p.drawImage(m_wipePos + r.topLeft(), m_wipeSource, r);
    }
}
