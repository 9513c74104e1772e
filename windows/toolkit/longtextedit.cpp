#include "longtextedit.h"
#include "stretch.h"
#include "wordwrap.h"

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
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace mq {

namespace {

// A stretch wider than this many margins is made narrower.
constexpr qsizetype Wide = 8;
constexpr qsizetype MinimumMargin = 80;

bool breaksParagraph(QChar c)
{
    // What QTextDocument::setPlainText turns into a paragraph break.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
        || c == QChar(0xfdd1);
}

// The value as the document holds it once given it as plain text, one character for one.
QString documentForm(QString text)
{
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), breaksParagraph) - text.cbegin();
    if (first == text.size())
        return text;
    // One pass in place: a CR LF becomes one break, as it does in the document.
    QChar *d = text.data();
    const qsizetype n = text.size();
    qsizetype w = first;
    for (qsizetype r = first; r < n; ++r) {
        QChar c = d[r];
        if (c == QLatin1Char('\r') && r + 1 < n && d[r + 1] == QLatin1Char('\n'))
            c = d[++r];
        d[w++] = breaksParagraph(c) ? QChar::ParagraphSeparator : c;
    }
    text.truncate(w);
    return text;
}

// What the entry gives as its value: only the paragraph and line separators of the
// document are line breaks (toPlainText() would also turn no-break spaces into spaces).
QString valueForm(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

LongTextEdit::LongTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_framing)
            return;
        if (m_inEvent > 0) {
            m_stretchEdited = true;
            return;
        }
        // setPlainText() from outside: a new value, whole. Framed by the next event.
        m_whole = stretchText();
        m_start = 0;
        m_end = m_whole.size();
        m_stretchEdited = false;
        m_farAnchor.reset();
        m_undo.reset();
    });
}

QString LongTextEdit::stretchText() const
{
    return document()->toRawText();
}

QString LongTextEdit::value() const
{
    if (!somethingHidden())
        return valueForm(stretchText());
    if (!m_stretchEdited)
        return valueForm(m_whole);
    return valueForm(m_whole.first(m_start) + stretchText() + m_whole.sliced(m_end));
}

void LongTextEdit::setValue(const QString &value)
{
    m_whole = documentForm(value);
    m_start = 0;
    m_end = 0;
    m_stretchEdited = false;
    m_farAnchor.reset();
    m_undo.reset();
    frame(0, 0, false);
}

void LongTextEdit::consolidate()
{
    if (m_stretchEdited) {
        m_whole = m_whole.first(m_start) + stretchText() + m_whole.sliced(m_end);
        m_end = m_start + stretchLength();
        m_stretchEdited = false;
    }
}

qsizetype LongTextEdit::anchorInValue() const
{
    return m_farAnchor ? *m_farAnchor : m_start + textCursor().anchor();
}

std::pair<qsizetype, qsizetype> LongTextEdit::selectedRange() const
{
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    return {std::min(cursor, anchor), std::max(cursor, anchor)};
}

qsizetype LongTextEdit::margin() const
{
    if (m_margin == 0) {
        const QFontMetricsF metrics(font());
        qreal narrowest = metrics.horizontalAdvance(QLatin1Char('i'));
        for (QChar c : QStringLiteral("l.,:;'|! "))
            narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
        const qsizetype lines = qsizetype(std::max(height(), 1) / metrics.lineSpacing()) + 2;
        const qsizetype perLine = qsizetype(std::max(width(), 1) / std::max(narrowest, qreal(1))) + 1;
        m_margin = std::max(lines * perLine, MinimumMargin - 16) + 16;
    }
    return m_margin;
}

void LongTextEdit::putText(const QString &text)
{
    // The validator-free plain text, wrapped as wordwrap.h says.
    m_framing = true;
    setWrappedText(this, text);
    m_framing = false;
}

void LongTextEdit::frame(qsizetype cursor, qsizetype anchor, bool cover)
{
    consolidate();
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
        // From a paragraph's start where one is near, so that its lines wrap as they would
        // in the whole value.
        if (start > 0) {
            const qsizetype from = std::max(qsizetype(0), start - keep);
            const qsizetype paragraph = QStringView(m_whole).sliced(from, start - from).lastIndexOf(QChar::ParagraphSeparator);
            if (paragraph >= 0)
                start = from + paragraph + 1;
        }
    }

    // The character at the view's top left, to keep it there.
    const bool keepView = isVisible() && start != m_start && stretchLength() > 0;
    const qsizetype topLeft = keepView ? m_start + cursorForPosition(QPoint(0, 0)).position() : 0;

    m_start = start;
    m_end = end;
    putText(m_whole.sliced(start, end - start));
    m_framing = true;
    QTextCursor c(document());
    if (anchor < m_start || anchor > m_start + stretchLength()) {
        m_farAnchor = anchor;
        c.setPosition(int(anchor < m_start ? 0 : stretchLength()));
    } else {
        m_farAnchor.reset();
        c.setPosition(int(anchor - m_start));
    }
    c.setPosition(int(cursor - m_start), QTextCursor::KeepAnchor);
    setTextCursor(c);
    if (keepView && topLeft >= m_start && topLeft <= m_start + stretchLength()) {
        const int at = int(topLeft - m_start);
        const QTextBlock block = document()->findBlock(at);
        const QTextLine line = block.layout() ? block.layout()->lineForTextPosition(at - block.position()) : QTextLine();
        if (line.isValid()) {
            verticalScrollBar()->setValue(block.firstLineNumber() + line.lineNumber());
            ensureCursorVisible();
        }
    }
    m_framing = false;
}

void LongTextEdit::showWhole()
{
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    consolidate();
    m_start = 0;
    m_end = m_whole.size();
    m_farAnchor.reset();
    putText(m_whole);
    m_framing = true;
    QTextCursor c(document());
    c.setPosition(int(anchor));
    c.setPosition(int(cursor), QTextCursor::KeepAnchor);
    setTextCursor(c);
    m_framing = false;
}

void LongTextEdit::settle()
{
    if (m_framing || m_composing)
        return;
    if (QAccessible::isActive()) {
        if (somethingHidden())
            showWhole();
        return;
    }
    const qsizetype length = stretchLength();
    const QTextCursor c = textCursor();
    const qsizetype cursor = c.position();
    if (m_farAnchor) {
        const qsizetype edge = *m_farAnchor < m_start ? 0 : length;
        if (!c.hasSelection() || c.anchor() != edge)
            m_farAnchor.reset();
    }
    if (!m_farAnchor && somethingHidden() && c.selectionStart() == 0 && c.selectionEnd() == length && length > 0) {
        // The whole stretch selected (select all, by key, menu or a triple click): the
        // whole value, the cursor at its end.
        consolidate();
        frame(m_whole.size(), 0, false);
        return;
    }
    const qsizetype anchor = c.anchor();
    const qsizetype lo = std::min(cursor, anchor);
    const qsizetype hi = std::max(cursor, anchor);
    const qsizetype edge = margin();
    const bool nearHead = m_start > 0 && lo < edge && !m_farAnchor;
    const bool nearTail = m_end < m_whole.size() && length - hi < edge && !m_farAnchor;
    const bool tooWide = length - (hi - lo) > Wide * edge;
    const bool farNearEnd =
        m_farAnchor && ((m_start > 0 && cursor < edge) || (m_end < m_whole.size() && length - cursor < edge));
    if (nearHead || nearTail || tooWide || farNearEnd)
        frame(m_start + cursor, anchorInValue(), !m_farAnchor);
}

void LongTextEdit::replaceSelection(QString text)
{
    text = documentForm(std::move(text));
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
}

void LongTextEdit::copySelection()
{
    const auto [from, to] = selectedRange();
    if (from == to)
        return;
    consolidate();
    QGuiApplication::clipboard()->setText(valueForm(m_whole.sliced(from, to - from)));
}

bool LongTextEdit::handleKey(QKeyEvent *key)
{
    const qsizetype size = valueLength();
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    if (key->matches(QKeySequence::MoveToStartOfDocument)) {
        frame(0, 0, false);
        return true;
    }
    if (key->matches(QKeySequence::MoveToEndOfDocument)) {
        frame(size, size, false);
        return true;
    }
    if (key->matches(QKeySequence::SelectStartOfDocument)) {
        selectTo(anchor, 0);
        return true;
    }
    if (key->matches(QKeySequence::SelectEndOfDocument)) {
        selectTo(anchor, size);
        return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
        selectTo(0, size);
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        if (m_farAnchor || pasted.size() > 2 * margin()) {
            if (!isReadOnly())
                replaceSelection(pasted);
            return true;
        }
        return false;
    }
    if (key->matches(QKeySequence::Undo) && m_undo && !document()->isUndoAvailable()) {
        const Snapshot before = *std::exchange(m_undo, std::nullopt);
        m_whole = before.whole;
        m_start = 0;
        m_end = 0;
        m_farAnchor.reset();
        frame(before.cursor, before.cursor, false);
        return true;
    }
    if (!m_farAnchor)
        return false;

    // A selection that runs on beyond the stretch.
    const auto [from, to] = selectedRange();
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
                         QKeySequence::DeleteEndOfWord})
        || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        if (!isReadOnly())
            replaceSelection(QString());
        return true;
    }
    // With a selection, a character left or right goes to its start or end, as in
    // QPlainTextEdit.
    if (key->matches(QKeySequence::MoveToPreviousChar)) {
        frame(from, from, false);
        return true;
    }
    if (key->matches(QKeySequence::MoveToNextChar)) {
        frame(to, to, false);
        return true;
    }
    if (key->matches(QKeySequence::SelectPreviousChar) || key->matches(QKeySequence::SelectNextChar)) {
        consolidate();
        const bool back = key->matches(QKeySequence::SelectPreviousChar);
        selectTo(anchor, std::clamp(characterBoundary(m_whole, back ? cursor - 1 : cursor + 1, !back), qsizetype(0), size));
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!isReadOnly())
            replaceSelection(QStringLiteral("\n"));
        return true;
    }
    const QString typed = key->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!isReadOnly())
            replaceSelection(typed);
        return true;
    }
    // What moves the cursor or changes the text some other way (a line, a page or a word
    // at a time, undo ...) works on the whole selection laid out; every other key (Tab, a
    // modifier, a shortcut of the window's) leaves the selection as it is.
    const bool moving = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up
        || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home || key->key() == Qt::Key_End
        || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
    if (moving || matchesAny(key, {QKeySequence::Undo, QKeySequence::Redo}))
        frame(cursor, anchor, true);
    return false;
}

bool LongTextEdit::handleMouse(QMouseEvent *mouse)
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
        const qsizetype pressed = m_start + cursorForPosition(at).position();
        const auto [from, to] = selectedRange();
        if (pressed > from && pressed < to) {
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
            return true;
        }
        return bool(m_pressInSelection);
    case QEvent::MouseButtonRelease: {
        if (!m_pressInSelection)
            return false;
        m_pressInSelection.reset();
        const qsizetype released = m_start + cursorForPosition(at).position();
        frame(released, released, false);
        return true;
    }
    default:
        return false;
    }
}

void LongTextEdit::startDrag()
{
    consolidate();
    const auto [from, to] = selectedRange();
    auto *data = new QMimeData;
    data->setText(valueForm(m_whole.sliced(from, to - from)));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (drag->exec(Qt::CopyAction | Qt::MoveAction) == Qt::MoveAction && !isReadOnly() && drag->target() != viewport())
        replaceSelection(QString());
}

bool LongTextEdit::afterEvent(bool handled)
{
    --m_inEvent;
    settle();
    return handled;
}

bool LongTextEdit::event(QEvent *event)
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
    ++m_inEvent;
    bool done = false;
    if (event->type() == QEvent::KeyPress && (somethingHidden() || m_farAnchor
                                              || static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))) {
        done = handleKey(static_cast<QKeyEvent *>(event));
        if (done)
            event->accept();
    } else if (event->type() == QEvent::InputMethod && m_farAnchor) {
        auto *im = static_cast<QInputMethodEvent *>(event);
        // Input replaces the selection, the part beyond the stretch too.
        if (!im->commitString().isEmpty() || !im->preeditString().isEmpty())
            replaceSelection(QString());
    }
    const bool handled = done || QPlainTextEdit::event(event);
    if (!somethingHidden() && !m_farAnchor && (stretchLength() <= Wide * MinimumMargin || stretchLength() <= Wide * margin())) {
        --m_inEvent;
        return handled;
    }
    return afterEvent(handled);
}

bool LongTextEdit::viewportEvent(QEvent *event)
{
    ++m_inEvent;
    bool done = false;
    switch (event->type()) {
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
    const bool handled = done || QPlainTextEdit::viewportEvent(event);
    if (event->type() == QEvent::Wheel && somethingHidden() && !textCursor().hasSelection() && !m_farAnchor) {
        // The wheel scrolls the view, not the cursor: near an end of the stretch the
        // cursor comes along, so that the stretch follows and its end never shows.
        const qsizetype top = cursorForPosition(QPoint(0, 0)).position();
        const qsizetype bottom = cursorForPosition(QPoint(viewport()->width(), viewport()->height())).position();
        if ((m_start > 0 && top < margin()) || (m_end < m_whole.size() && stretchLength() - bottom < margin())) {
            QTextCursor c = cursorForPosition(viewport()->rect().center());
            m_framing = true;
            setTextCursor(c);
            m_framing = false;
        }
        return afterEvent(handled);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return afterEvent(handled);
    default:
        --m_inEvent;
        return handled;
    }
}

void LongTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!somethingHidden()) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    // QPlainTextEdit's menu acts on the stretch alone; this one on the value.
    QMenu menu(this);
    const auto add = [&](const char *text, QKeySequence::StandardKey key, bool enabled, auto act) {
        QAction *a = menu.addAction(QPlainTextEdit::tr(text) + QLatin1Char('\t')
                                    + QKeySequence(key).toString(QKeySequence::NativeText));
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
    add("&Undo", QKeySequence::Undo, editable && (document()->isUndoAvailable() || m_undo),
        [=] { sendKey(QKeySequence::Undo); });
    add("&Redo", QKeySequence::Redo, editable && document()->isRedoAvailable(), [=] { sendKey(QKeySequence::Redo); });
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
    afterEvent(true);
}

} // namespace mq
