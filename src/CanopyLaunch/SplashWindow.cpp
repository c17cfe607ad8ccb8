/*
 * Loads the first readable picture of a folder, takes its size for the window and centres that on
 * the primary screen. Painting draws the loaded picture, or a plain panel if none loaded.
 */
#include "SplashWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

SplashWindow::SplashWindow(const QString& folder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    const QStringList pictures =
        QDir(folder).entryList({"*.png", "*.jpg", "*.jpeg", "*.bmp"}, QDir::Files, QDir::Name);
    for (const QString& name : pictures) {
        // Files come in name order; one that fails to decode is passed over, so a broken a.png
        // gives way to b.jpg.
        if (m_picture.load(QDir(folder).filePath(name)))
            break;
    }
    resize(m_picture.isNull() ? QSize(420, 240) : m_picture.size());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    p.fillRect(rect(), QColor(0x1f, 0x5f, 0x3f));
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(28);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Canopy"));
}
