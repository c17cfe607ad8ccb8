#include "UnreadBadge.h"

#include "Change.h"
#include "CommonUtils.h"
#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

QIcon UnreadBadge::draw(const QString& imagePath, int count)
{
    QPixmap image(imagePath);
    if (image.isNull())
        image = QPixmap(24, 24);
    if (QApplication::layoutDirection() == Qt::RightToLeft)
        image = QPixmap::fromImage(image.toImage().mirrored(true, false));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMax(10, image.height() / 2 + 2);
    const QRect badge(image.width() - side, 0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(badge);
    QFont font = painter.font();
    font.setPixelSize(qMax(7, side * 2 / 3));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, count > 99 ? QStringLiteral("99+") : QString::number(count));
    painter.end();
    QIcon icon;
    icon.addPixmap(image, QIcon::Normal);
    icon.addPixmap(image, QIcon::Active);
    return icon;
}

void UnreadBadge::apply(const QString& commandId, int count)
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* frame = container ? container->GetPlugin(QLatin1String(Clsid::MainFrame), InterfaceNo::MainFrameService)
                               : nullptr;
    if (!frame)
        return;
    const QString image = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/images/sms.png");
    const QIcon icon = count > 0 ? draw(image, count) : QIcon();
    const QString detail =
        count > 0 ? Change::tr(QStringLiteral("IDS_SMS_UNREAD"), QStringLiteral("Messages")).arg(count) : QString();
    QMetaObject::invokeMethod(frame, "SetCommandPicture", Q_ARG(QString, commandId), Q_ARG(QIcon, icon),
                              Q_ARG(QString, detail));
}
