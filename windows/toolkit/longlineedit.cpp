#include "toolkit/longlineedit.h"

#include "toolkit/oneline.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

namespace mq {

LongLineEdit::LongLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // QLineEdit would cut a value at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] { m_stretch.textChanged(); });
}

qsizetype LongLineEdit::laidOutAnchor() const
{
    if (!hasSelectedText())
        return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void LongLineEdit::layOut(const QString &text)
{
    // As it is: the validator would turn a stored value's line breaks into spaces.
    setLineText(this, text);
}

void LongLineEdit::selectLaidOut(qsizetype anchor, qsizetype cursor)
{
    if (anchor == cursor)
        setCursorPosition(int(cursor));
    else
        setSelection(int(anchor), int(cursor - anchor));
}

qsizetype LongLineEdit::viewHold(bool movingOn)
{
    // The character at the edge the text moves away from.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return cursorPositionAt(QPoint(movingOn ? room.left() : room.right(), room.center().y()));
}

void LongLineEdit::restoreView(qsizetype position, bool)
{
    // QLineEdit scrolls at its paint so that the cursor shows, and no further: with the
    // cursor at the character that was at the edge the text moved away from, the paint
    // scrolls it back to that edge.
    setCursorPosition(int(position));
    repaint();
}

qsizetype LongLineEdit::visibleCharacters() const
{
    return charactersAcross(font(), width());
}

QString LongLineEdit::takenIn(QString text) const
{
    if (const QValidator *v = validator())
        v->fixup(text);
    return text;
}

bool LongLineEdit::event(QEvent *event)
{
    const bool handled = m_stretch.before(event) || QLineEdit::event(event);
    m_stretch.after(event);
    return handled;
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_stretch.contextMenu(event))
        QLineEdit::contextMenuEvent(event);
}

} // namespace mq
