/*
 * Draws a window's own title bar and handles its mouse input: a strip Height pixels tall across
 * the top of the window, with the caption on the left and a square close box at the right end.
 * captionFont steps the window font down in half points until the title fits captionArea, and
 * shownCaption elides whatever still overflows at that size. Mouse tracking keeps m_closeHovered
 * current, a left press in the box sets m_closePressed, and the release consumes it; paintEvent
 * reads both flags. A press elsewhere starts a window move.
 */
#include "toolkit/titlebar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace mq {

namespace {

constexpr qreal SmallestPoints = 7.5; // below this a kanji caption stops being readable
constexpr int Margin = 4;
constexpr QRgb Bar = 0xE8E8E8;
constexpr QRgb Text = 0x202020;
constexpr QRgb Line = 0xB0B0B0;
constexpr QRgb CloseHover = 0xD04040;

} // namespace

TitleBar::TitleBar(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("titleBar"));
    setMouseTracking(true);
    // The width is the window's at construction.
    setGeometry(0, 0, window->width(), Height);
    setAccessibleName(QStringLiteral("タイトルバー"));
}

QRect TitleBar::closeBox() const
{
    // With a 300-pixel-wide bar, this spans x 276 to 299.
    return QRect(width() - Height, 0, Height, Height);
}

QRect TitleBar::captionArea() const
{
    // With the box at 276, this gives x 4 with width 268, leaving a Margin on each side.
    return QRect(Margin, 0, closeBox().left() - 2 * Margin, Height);
}

QFont TitleBar::captionFont() const
{
    QFont f = window()->font();
    const QString caption = window()->windowTitle();
    // For a 10-point font this tries 10, 9.5, and so on down to 7.5: six measurements at most.
    for (qreal points = f.pointSizeF(); points >= SmallestPoints; points -= 0.5) {
        f.setPointSizeF(points);
        if (QFontMetrics(f).horizontalAdvance(caption) <= captionArea().width())
            return f;
    }
    // Also reached when the font has no point size, since pointSizeF() is then -1.
    f.setPointSizeF(SmallestPoints);
    return f;
}

QString TitleBar::shownCaption() const
{
    return QFontMetrics(captionFont()).elidedText(window()->windowTitle(), Qt::ElideRight, captionArea().width());
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(Bar));
    p.setPen(QColor::fromRgb(Line));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);

    p.setFont(captionFont());
    p.setPen(QColor::fromRgb(Text));
    p.drawText(captionArea(), Qt::AlignVCenter | Qt::AlignLeft, shownCaption());

    const QRect box = closeBox();
    if (m_closeHovered || m_closePressed)
        p.fillRect(box.adjusted(0, 0, 0, -1), QColor::fromRgb(CloseHover));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_closeHovered || m_closePressed ? Qt::white : QColor::fromRgb(Text), 1.5));
    const QRectF cross = QRectF(box).adjusted(8, 8, -8, -8);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (closeBox().contains(event->position().toPoint())) {
        m_closePressed = true;
        update();
        return;
    }
    // The compositor moves the window; Wayland gives a client no other way.
    if (QWindow *w = window()->windowHandle())
        w->startSystemMove();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    const bool hovered = closeBox().contains(event->position().toPoint());
    if (hovered != m_closeHovered) {
        m_closeHovered = hovered;
        update();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a press that began in the box can close the window.
    if (event->button() != Qt::LeftButton || !m_closePressed)
        return;
    m_closePressed = false;
    update();
    // Released elsewhere, it was not meant as a click.
    if (closeBox().contains(event->position().toPoint()))
        window()->close();
}

void TitleBar::leaveEvent(QEvent *)
{
    // No move event follows the pointer out, so the hover is cleared here.
    m_closeHovered = false;
    update();
}

} // namespace mq
