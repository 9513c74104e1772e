#include "longlineedit.h"
#include "stretch.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace mq {

namespace {

// A stretch wider than this many margins is made narrower.
constexpr qsizetype Wide = 8;
constexpr qsizetype MinimumMargin = 80;

} // namespace

LongLineEdit::LongLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // QLineEdit would cut a value at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_framing)
            return;
        if (m_inEvent > 0) {
            m_stretchEdited = true;
            return;
        }
        // setText() from outside: a new value, whole. Framed by the next event.
        m_whole = text();
        m_start = 0;
        m_end = m_whole.size();
        m_stretchEdited = false;
        m_farAnchor.reset();
        m_undo.reset();
    });
}

QString LongLineEdit::value() const
{
    if (!somethingHidden())
        return text();
    if (!m_stretchEdited)
        return m_whole;
    return m_whole.first(m_start) + text() + m_whole.sliced(m_end);
}

void LongLineEdit::setValue(const QString &value)
{
    m_whole = value;
    m_start = 0;
    m_end = 0;
    m_stretchEdited = false;
    m_farAnchor.reset();
    m_undo.reset();
    frame(0, 0, false);
}

void LongLineEdit::consolidate()
{
    if (m_stretchEdited) {
        m_whole = value();
        m_end = m_start + text().size();
        m_stretchEdited = false;
    }
}

qsizetype LongLineEdit::anchorInStretch() const
{
    if (!hasSelectedText())
        return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

qsizetype LongLineEdit::anchorInValue() const
{
    return m_farAnchor ? *m_farAnchor : m_start + anchorInStretch();
}

qsizetype LongLineEdit::visibleCharacters() const
{
    const QFontMetricsF metrics(font());
    qreal narrowest = metrics.horizontalAdvance(QLatin1Char('i'));
    for (QChar c : QStringLiteral("l.,:;'|! "))
        narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    return qsizetype(std::max(width(), 1) / std::max(narrowest, qreal(1))) + 1;
}

qsizetype LongLineEdit::margin() const
{
    if (m_margin == 0)
        m_margin = std::max(visibleCharacters(), MinimumMargin - 16) + 16;
    return m_margin;
}

void LongLineEdit::frame(qsizetype cursor, qsizetype anchor, bool cover)
{
    consolidate();
    // QLineEdit's own undo history ends with the text it held.
    m_undo.reset();
    const qsizetype size = m_whole.size();
    // Half a margin of slack beyond the margin settle() keeps: the stretch moves every half
    // margin the cursor goes.
    const qsizetype keep = margin() + margin() / 2;
    const qsizetype lo = cover ? std::min(cursor, anchor) : cursor;
    const qsizetype hi = cover ? std::max(cursor, anchor) : cursor;
    qsizetype start = 0;
    qsizetype end = size;
    if (!QAccessible::isActive() && size > Wide * margin()) {
        start = characterBoundary(m_whole, lo - keep, false);
        end = characterBoundary(m_whole, hi + keep, true);
    }

    // The characters at the view's two edges, to keep the view where it is.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const bool keepView = isVisible() && !text().isEmpty() && start != m_start;
    const qsizetype leftEdge = keepView ? m_start + cursorPositionAt(QPoint(room.left(), room.center().y())) : 0;
    const qsizetype rightEdge = keepView ? m_start + cursorPositionAt(QPoint(room.right(), room.center().y())) : 0;
    const bool movedRight = start > m_start;

    m_framing = true;
    m_start = start;
    m_end = end;
    // The validator would turn a stored value's line breaks into spaces.
    const QValidator *validator = this->validator();
    setValidator(nullptr);
    setText(m_whole.sliced(start, end - start));
    setValidator(validator);
    if (keepView) {
        // QLineEdit scrolls at its paint so that the cursor shows, and no further: with
        // the cursor at the character that was at the edge the text moved away from,
        // the paint scrolls it back to that edge.
        const qsizetype edge = movedRight ? leftEdge : rightEdge;
        if (edge >= m_start && edge <= m_start + text().size()) {
            setCursorPosition(int(edge - m_start));
            repaint();
        }
    }
    if (anchor < m_start || anchor > m_start + text().size()) {
        m_farAnchor = anchor;
        const qsizetype edge = anchor < m_start ? 0 : text().size();
        setSelection(int(edge), int(cursor - m_start - edge));
    } else {
        m_farAnchor.reset();
        if (anchor == cursor)
            setCursorPosition(int(cursor - m_start));
        else
            setSelection(int(anchor - m_start), int(cursor - anchor));
    }
    m_framing = false;
}

void LongLineEdit::showWhole()
{
    consolidate();
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    m_framing = true;
    m_start = 0;
    m_end = m_whole.size();
    m_farAnchor.reset();
    const QValidator *validator = this->validator();
    setValidator(nullptr);
    setText(m_whole);
    setValidator(validator);
    setSelection(int(anchor), int(cursor - anchor));
    m_framing = false;
}

void LongLineEdit::settle()
{
    if (m_framing || m_composing)
        return;
    if (QAccessible::isActive()) {
        if (somethingHidden())
            showWhole();
        return;
    }
    const qsizetype length = text().size();
    const qsizetype cursor = cursorPosition();
    if (m_farAnchor) {
        // Still the selection this entry made, unless something changed it since.
        const qsizetype edge = *m_farAnchor < m_start ? 0 : length;
        if (!hasSelectedText() || anchorInStretch() != edge)
            m_farAnchor.reset();
    }
    if (!m_farAnchor && somethingHidden() && hasSelectedText() && selectionStart() == 0 && selectionLength() == length) {
        // The whole stretch selected (select all, by key, menu or a triple click): the
        // whole value, the cursor at its end, as QLineEdit puts it.
        consolidate();
        frame(m_whole.size(), 0, false);
        return;
    }
    const qsizetype anchor = anchorInStretch();
    const qsizetype lo = std::min(cursor, anchor);
    const qsizetype hi = std::max(cursor, anchor);
    const qsizetype edge = margin();
    const bool nearHead = m_start > 0 && lo < edge && !m_farAnchor;
    const bool nearTail = m_end < m_whole.size() && length - hi < edge && !m_farAnchor;
    const bool tooWide = length - (hi - lo) > Wide * edge;
    const bool farNearEnd = m_farAnchor && ((m_start > 0 && cursor < edge) || (m_end < m_whole.size() && length - cursor < edge));
    if (nearHead || nearTail || tooWide || farNearEnd)
        frame(m_start + cursor, anchorInValue(), !m_farAnchor);
}

std::pair<qsizetype, qsizetype> LongLineEdit::selectedRange() const
{
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    return {std::min(cursor, anchor), std::max(cursor, anchor)};
}

void LongLineEdit::replaceSelection(QString text)
{
    if (const QValidator *v = validator())
        v->fixup(text);
    consolidate();
    const auto [from, to] = selectedRange();
    Snapshot before{m_whole, from};
    m_whole = m_whole.first(from) + text + m_whole.sliced(to);
    m_start = 0;
    m_end = 0;
    m_farAnchor.reset();
    const qsizetype cursor = from + text.size();
    frame(cursor, cursor, false);
    m_undo = std::move(before);
    Q_EMIT textEdited(this->text());
}

void LongLineEdit::selectTo(qsizetype anchor, qsizetype cursor)
{
    frame(cursor, anchor, false);
}

void LongLineEdit::copySelection()
{
    const auto [from, to] = selectedRange();
    if (from == to || echoMode() != Normal)
        return;
    consolidate();
    QGuiApplication::clipboard()->setText(m_whole.sliced(from, to - from));
}

bool LongLineEdit::handleKey(QKeyEvent *key)
{
    const qsizetype size = m_start + text().size() + (m_whole.size() - m_end);
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    if (matchesAny(key, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                         QKeySequence::MoveToStartOfDocument})) {
        frame(0, 0, false);
        return true;
    }
    if (matchesAny(key, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                         QKeySequence::MoveToEndOfDocument})) {
        frame(size, size, false);
        return true;
    }
    if (matchesAny(key, {QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock,
                         QKeySequence::SelectStartOfDocument})) {
        selectTo(anchor, 0);
        return true;
    }
    if (matchesAny(key, {QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock,
                         QKeySequence::SelectEndOfDocument})) {
        selectTo(anchor, size);
        return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
        selectTo(0, size);
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        // A long paste goes into the value, not into the stretch's layout.
        const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        if (m_farAnchor || pasted.size() > 2 * margin()) {
            if (!isReadOnly())
                replaceSelection(pasted);
            return true;
        }
        return false;
    }
    if (key->matches(QKeySequence::Undo) && m_undo && !isUndoAvailable()) {
        const Snapshot before = *std::exchange(m_undo, std::nullopt);
        m_whole = before.value;
        m_start = 0;
        m_end = 0;
        m_farAnchor.reset();
        frame(before.cursor, before.cursor, false);
        Q_EMIT textEdited(text());
        return true;
    }
    if (!m_farAnchor)
        return false;

    // A selection that runs on beyond the stretch.
    if (key->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    if (key->matches(QKeySequence::Cut)) {
        copySelection();
        if (!isReadOnly())
            replaceSelection(QString());
        return true;
    }
    if (matchesAny(key, {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
                         QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine})
        || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        if (!isReadOnly())
            replaceSelection(QString());
        return true;
    }
    // A character on from the cursor, as QLineEdit moves it with a selection.
    const auto step = [&](bool back) {
        consolidate();
        return std::clamp(characterBoundary(m_whole, back ? cursor - 1 : cursor + 1, !back), qsizetype(0), size);
    };
    if (key->matches(QKeySequence::MoveToPreviousChar) || key->matches(QKeySequence::MoveToNextChar)) {
        const qsizetype to = step(key->matches(QKeySequence::MoveToPreviousChar));
        frame(to, to, false);
        return true;
    }
    if (key->matches(QKeySequence::SelectPreviousChar) || key->matches(QKeySequence::SelectNextChar)) {
        selectTo(anchor, step(key->matches(QKeySequence::SelectPreviousChar)));
        return true;
    }
    const QString typed = key->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!isReadOnly())
            replaceSelection(typed);
        return true;
    }
    // What moves the cursor or changes the text some other way (a word at a time, undo
    // ...) works on the whole selection laid out, as in QLineEdit; every other key (Tab, a
    // modifier, a shortcut of the window's) leaves the selection as it is.
    const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up
        || key->key() == Qt::Key_Down;
    if (arrow || matchesAny(key, {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteCompleteLine}))
        frame(cursor, anchor, true);
    return false;
}

bool LongLineEdit::handleMouse(QMouseEvent *mouse)
{
    if (mouse->button() != Qt::LeftButton && !(mouse->buttons() & Qt::LeftButton))
        return false;
    const QPoint at = mouse->position().toPoint();
    switch (mouse->type()) {
    case QEvent::MouseButtonPress: {
        if (mouse->modifiers() & Qt::ShiftModifier) {
            frame(cursorInValue(), anchorInValue(), true);
            return false;
        }
        const qsizetype pressed = m_start + cursorPositionAt(at);
        const auto [from, to] = selectedRange();
        if (pressed > from && pressed < to && dragEnabled()) {
            m_pressInSelection = at;
            return true;
        }
        m_farAnchor.reset();
        return false;
    }
    case QEvent::MouseMove:
        if (m_pressInSelection && (at - *m_pressInSelection).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressInSelection.reset();
            startDrag();
        }
        return bool(m_pressInSelection);
    case QEvent::MouseButtonRelease:
        if (!m_pressInSelection)
            return false;
        m_pressInSelection.reset();
        frame(m_start + cursorPositionAt(at), m_start + cursorPositionAt(at), false);
        return true;
    default:
        return false;
    }
}

void LongLineEdit::startDrag()
{
    consolidate();
    const auto [from, to] = selectedRange();
    auto *data = new QMimeData;
    data->setText(m_whole.sliced(from, to - from));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (drag->exec(Qt::CopyAction | Qt::MoveAction) == Qt::MoveAction && !isReadOnly() && drag->target() != this)
        replaceSelection(QString());
}

bool LongLineEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
        m_composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
        break;
    case QEvent::Resize:
    case QEvent::FontChange:
        m_margin = 0;
        break;
    default:
        break;
    }
    if (!somethingHidden() && !m_farAnchor) {
        ++m_inEvent;
        bool handled = false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            // A long paste goes into the value, not into QLineEdit's layout.
            handled = handleKey(static_cast<QKeyEvent *>(event));
            if (handled)
                event->accept();
        }
        handled = handled || QLineEdit::event(event);
        --m_inEvent;
        // margin() is at least MinimumMargin: most values never need it worked out.
        if (text().size() > Wide * MinimumMargin && text().size() > Wide * margin())
            settle();
        return handled;
    }

    ++m_inEvent;
    bool done = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        done = handleKey(static_cast<QKeyEvent *>(event));
        if (done)
            event->accept();
        break;
    case QEvent::InputMethod: {
        auto *im = static_cast<QInputMethodEvent *>(event);
        // Input replaces the selection, the part beyond the stretch too.
        if (m_farAnchor && (!im->commitString().isEmpty() || !im->preeditString().isEmpty()))
            replaceSelection(QString());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        done = m_farAnchor ? handleMouse(static_cast<QMouseEvent *>(event)) : false;
        break;
    case QEvent::MouseButtonDblClick:
        m_farAnchor.reset();
        break;
    default:
        break;
    }
    const bool handled = done || QLineEdit::event(event);
    --m_inEvent;
    settle();
    return handled;
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!somethingHidden()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // QLineEdit's menu acts on the stretch alone; this one on the value.
    QMenu menu(this);
    const auto add = [&](const char *text, QKeySequence::StandardKey key, bool enabled, auto act) {
        QAction *a = menu.addAction(QLineEdit::tr(text) + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, act);
    };
    const auto sendKey = [this](QKeySequence::StandardKey key) {
        const QKeyCombination combination = QKeySequence(key)[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        this->event(&press);
    };
    const auto [from, to] = selectedRange();
    const bool selected = from != to;
    const bool editable = !isReadOnly();
    add("&Undo", QKeySequence::Undo, editable && (isUndoAvailable() || m_undo), [=] { sendKey(QKeySequence::Undo); });
    add("&Redo", QKeySequence::Redo, editable && isRedoAvailable(), [=] { sendKey(QKeySequence::Redo); });
    menu.addSeparator();
    add("Cu&t", QKeySequence::Cut, editable && selected, [this] {
        copySelection();
        replaceSelection(QString());
    });
    add("&Copy", QKeySequence::Copy, selected, [this] { copySelection(); });
    add("&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { replaceSelection(QGuiApplication::clipboard()->text()); });
    add("Delete", QKeySequence::Delete, editable && selected, [this] { replaceSelection(QString()); });
    menu.addSeparator();
    add("Select All", QKeySequence::SelectAll, true, [=] { sendKey(QKeySequence::SelectAll); });
    ++m_inEvent;
    menu.exec(event->globalPos());
    --m_inEvent;
    settle();
}

} // namespace mq
