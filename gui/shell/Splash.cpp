/*
 * Draws the splash picture once, at a fixed 460 by 260 pixels, and hands it to QSplashScreen as a
 * frameless window kept on top. The picture is a vertical gradient, a ruled sheet near the right
 * edge, and the program's name, a subtitle and the version at the left.
 */
#include "shell/Splash.h"

#include <QLinearGradient>
#include <QPainter>

namespace lm {

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 260;

} // namespace

TSplash::TSplash(const QString &version)
    : QSplashScreen(Picture(version), Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
}

QPixmap TSplash::Picture(const QString &version)
{
    QPixmap pixmap(kWidth, kHeight);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, kHeight);
    background.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    background.setColorAt(1, QColor(0x0e, 0x1c, 0x2e));
    // The gradient covers the whole pixmap, whose pixels QPixmap leaves uninitialised.
    painter.fillRect(pixmap.rect(), background);

    // A ledger sheet: the program's subject, drawn in a few strokes.
    const QRect sheet(kWidth - 150, 40, 110, 140);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf4, 0xf1, 0xe8));
    painter.drawRoundedRect(sheet, 6, 6);
    painter.setPen(QPen(QColor(0x9c, 0xb4, 0xcc), 1));
    // Rules every 14 pixels from 22 below the sheet's top to 8 above its bottom: with top 40 and
    // bottom 179, eight rules from 62 to 160.
    for (int y = sheet.top() + 22; y < sheet.bottom() - 8; y += 14)
        painter.drawLine(sheet.left() + 10, y, sheet.right() - 10, y);
    painter.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2));
    painter.drawLine(sheet.left() + 34, sheet.top() + 10, sheet.left() + 34, sheet.bottom() - 10);

    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    // The text boxes end at 290, clear of the sheet that starts at 310.
    painter.drawText(QRect(30, 60, kWidth - 200, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Levymarch 4"));
    QFont small = painter.font();
    small.setPointSize(11);
    small.setBold(false);
    painter.setFont(small);
    painter.drawText(QRect(30, 110, kWidth - 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Field audit workbench"));
    // The version line lies below the sheet, at 210, so it may run almost the full width.
    painter.drawText(QRect(30, kHeight - 50, kWidth - 60, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Version ") + version);
    return pixmap;
}

} // namespace lm
