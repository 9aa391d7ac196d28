/*
 * Shows the about window: the product name in doubled bold type, the title picture at half its
 * width and a version line built from three constants and the running system. A left click
 * released on the picture shows a message box; other events go on to QWidget.
 */
#include "aboutform.h"
#include "ui_aboutform.h"

#include "platform/ui/messagebox.h"
#include "titlepictures.h"

#include <QMouseEvent>
#include <QSysInfo>

namespace {
constexpr int VersionMajor = 1;
constexpr int VersionMinor = 0;
constexpr int VersionRevision = 1;
} // namespace

AboutForm::AboutForm(QWidget *parent) : QWidget(parent, Qt::Window), ui(new Ui::AboutForm)
{
    ui->setupUi(this);
    QFont name = ui->ProductName->font();
    name.setPointSize(name.pointSize() * 2);
    name.setBold(true);
    ui->ProductName->setFont(name);
    ui->Image1->setPixmap(QPixmap::fromImage(
        titlePicture().scaledToWidth(TitlePictureWidth / 2, Qt::SmoothTransformation)));
    // Needed for eventFilter to see clicks on the picture, since a label emits no click signal.
    ui->Image1->installEventFilter(this);
    ui->VersionLabel->setText(versionText());
}

AboutForm::~AboutForm()
{
    delete ui;
}

QString AboutForm::versionText()
{
    // The system it runs on, not the one the program was first written for.
    return QStringLiteral("Version %1.%2.%3 for %4 %5-bit")
        .arg(VersionMajor)
        .arg(VersionMinor)
        .arg(VersionRevision)
        .arg(QSysInfo::prettyProductName())
        .arg(QSysInfo::WordSize);
}

void AboutForm::Image1_Click()
{
    platform::messageBox(this, QStringLiteral("Version 2.01"), QStringLiteral("Letterloom"));
}

bool AboutForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of the left button counts; presses and other buttons pass through.
    if (watched == ui->Image1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Image1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
