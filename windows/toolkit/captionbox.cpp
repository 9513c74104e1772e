/*
 * A read-only line that paints its own rimmed background and centred caption, and handles the left
 * mouse button itself. placed() fixes where the line sits, and xOf and positionAt map between
 * character positions and x through it, so painting, hit-testing and selection agree. A left press
 * on the selection arms a copy drag; a press elsewhere starts a selection that moves extend, and a
 * release ends the press.
 */
#include "toolkit/captionbox.h"

#include "toolkit/look.h"
#include "toolkit/textline.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace mq {

namespace {
// Inside the rim.
constexpr QMargins TextMargins(1, 1, 1, 1);
} // namespace

CaptionBox::CaptionBox(const QString &caption, const QColor &background, const QColor &textColor, QWidget *parent)
    : QLineEdit(caption, parent)
    , m_background(background)
    , m_textColor(textColor)
{
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setDragEnabled(true);
    setAcceptDrops(false);
    // The whole rect is painted in paintEvent, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Centred by its advance, as text boxes centre, unless that sets the ink against the rim:
// a unit's glyph fills most of its box, and its side bearings may be uneven.
CaptionBox::Placed CaptionBox::placed() const
{
    const QRect inner = rect().marginsRemoved(TextMargins);
    const QString line = asOneLine(text());
    const QFontMetricsF metrics(font());
    const QRectF ink = metrics.tightBoundingRect(line);
    const qreal origin = (inner.width() - metrics.horizontalAdvance(line)) / 2;
    int shift = 0;
    // For example, with an inner width of 20 and an advance of 18, origin is 1; ink starting at -1
    // would touch the rim, so an ink width of 16 gives a shift of round(2 - 0) = 2, which centres
    // the ink instead.
    if (origin + ink.left() < 1 || origin + ink.right() > inner.width() - 1)
        shift = qRound((inner.width() - ink.width()) / 2 - (origin + ink.left()));
    const QRect lineRect = inner.translated(shift, 0);
    // left is the x of position 0, to which xOf adds the advance of the characters before a
    // position.
    return {lineRect, lineRect.left() + origin};
}

qreal CaptionBox::xOf(const Placed &line, int position) const
{
    return line.left + QFontMetricsF(font()).horizontalAdvance(asOneLine(text()).left(position));
}

// The position between characters nearest to x.
int CaptionBox::positionAt(qreal x) const
{
    const Placed line = placed();
    const QString shown = asOneLine(text());
    int best = 0;
    // Position i is skipped when it falls between a high surrogate and the character after it, so
    // a pair is never split; with a strict less-than, ties keep the leftmost position.
    for (int i = 1; i <= shown.size(); ++i)
        if (!(shown.at(i - 1).isHighSurrogate() && i < shown.size())
            && qAbs(xOf(line, i) - x) < qAbs(xOf(line, best) - x))
            best = i;
    return best;
}

bool CaptionBox::onSelection(QPointF at) const
{
    if (!hasSelectedText())
        return false;
    const Placed line = placed();
    const int start = selectionStart();
    // Both ends count, so a press exactly on an edge of the selection is on it.
    return at.x() >= xOf(line, start) && at.x() <= xOf(line, start + selectionLength());
}

void CaptionBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintRimmed(p, rect(), m_background);
    const QRect inner = rect().marginsRemoved(TextMargins);
    p.setClipRect(inner);
    p.setPen(m_textColor);
    const Placed line = placed();
    drawTextLine(p, line.lineRect, text(), font(), Overflow::Centred);
    if (!hasSelectedText())
        return;
    // The selection over the line, in the desktop's selection colours.
    const int start = selectionStart();
    // Cut to inner, so a selection running past the box cannot paint over the rim.
    const QRect selected =
        QRectF(QPointF(xOf(line, start), inner.top()), QPointF(xOf(line, start + selectionLength()), inner.bottom() + 1))
            .toAlignedRect()
        & inner;
    p.fillRect(selected, palette().color(QPalette::Highlight));
    p.setClipRect(selected);
    p.setPen(palette().color(QPalette::HighlightedText));
    // Drawn a second time, clipped to the highlight, so only the selected glyphs take the
    // highlighted text colour.
    drawTextLine(p, line.lineRect, text(), font(), Overflow::Centred);
}

void CaptionBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // The base press handler is not called, so the focus is taken here by hand.
    event->accept();
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (onSelection(event->position())) {
        // A press on the selection waits to see whether the mouse moves: a drag if it does, a
        // click on release if not.
        m_dragPending = true;
        m_dragFrom = event->position().toPoint();
        return;
    }
    m_anchor = positionAt(event->position().x());
    deselect();
    setCursorPosition(m_anchor);
}

void CaptionBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
    if (m_dragPending) {
        // Below the platform's drag distance the press still counts as a click.
        if ((event->position().toPoint() - m_dragFrom).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragPending = false;
        // The selected text, copied, as a text box's own drag offers it.
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(selectedText());
        drag->setMimeData(data);
        // exec runs until the drop ends; the drag has this box as its parent.
        drag->exec(Qt::CopyAction);
        return;
    }
    // m_anchor is -1 once a release has ended the press.
    if (m_anchor >= 0)
        setSelection(m_anchor, positionAt(event->position().x()) - m_anchor);
}

void CaptionBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (m_dragPending) {
        // A click on the selection, not a drag: it ends the selection there.
        deselect();
        setCursorPosition(positionAt(event->position().x()));
    }
    m_dragPending = false;
    // Ends the press: later moves neither drag nor select until the next left press.
    m_anchor = -1;
}

void CaptionBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // Selects the whole text rather than passing the double-click to QLineEdit.
    selectAll();
}

} // namespace mq
