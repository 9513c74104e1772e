/*
 * Keeps a long value editable in an entry while only a stretch of it is laid out: the whole value
 * lives in m_whole, and the host entry holds the slice from m_start to m_end, around the cursor
 * with a margin each side. before() and after() wrap each event the entry gets. before() takes
 * over what must act on the whole value: jumps to either end, long pastes, and a selection whose
 * anchor lies beyond the stretch (m_farAnchor). after() calls settle(), which moves the stretch
 * when the cursor nears a hidden end. Edits made in the entry are marked by textChanged() and
 * folded into m_whole by consolidate() before anything reads m_whole or moves the stretch.
 */
#include "toolkit/stretch.h"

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
#include <QTextBoundaryFinder>

#include <algorithm>

namespace mq {

namespace {

// A stretch wider than this many margins is made narrower; a value up to that is laid out
// whole.
constexpr qsizetype Wide = 8;
// The least margin, whatever the box: most values never need theirs worked out.
constexpr qsizetype MinimumMargin = 80;

// True if the key matches any of the given standard keys; an empty list gives false.
bool matchesAny(const QKeyEvent *key, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(), [key](QKeySequence::StandardKey k) { return key->matches(k); });
}

// The events after which the stretch may have to move.
bool movesTheStretch(QEvent::Type type)
{
    // Only these can move the cursor, change the text or change how many characters fit. For every
    // other type, after() skips settle().
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

// p moved to the nearest grapheme boundary at or after it (after) or at or before it, so a stretch
// never parts a character from its marks or splits a surrogate pair. Positions at or past either
// end are clamped to 0..size. Only a window of Context characters each side is scanned, so the
// cost does not grow with the value.
qsizetype characterBoundary(const QString &text, qsizetype p, bool after)
{
    if (p <= 0 || p >= text.size())
        return std::clamp(p, qsizetype(0), text.size());
    constexpr qsizetype Context = 64; // longer than any character with its marks
    const qsizetype from = std::max(qsizetype(0), p - Context);
    const qsizetype to = std::min(text.size(), p + Context);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text).sliced(from, to - from));
    finder.setPosition(p - from);
    if (finder.isAtBoundary())
        return p;
    // found is an offset in the window. The window's own start (0) is not taken as a boundary,
    // since the window may begin inside a character, and -1 means none was found.
    const qsizetype found = after ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (found > 0)
        return from + found;
    // Then only a surrogate pair is kept whole. With text[4] a high surrogate and p 5, after gives
    // 6 and before gives 4.
    if (after)
        return text.at(p - 1).isHighSurrogate() ? p + 1 : p;
    return text.at(p - 1).isHighSurrogate() ? p - 1 : p;
}

// An upper bound on the characters that fit across width: width over the narrowest advance of a
// few narrow glyphs, plus one. A width or advance below 1 counts as 1. Width 200 with a narrowest
// advance of 2.5 gives 80 + 1 = 81.
qsizetype charactersAcross(const QFont &font, int width)
{
    const QFontMetricsF metrics(font);
    qreal narrowest = metrics.horizontalAdvance(QLatin1Char('i'));
    for (QChar c : QStringLiteral("l.,:;'|! "))
        narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    return qsizetype(std::max(width, 1) / std::max(narrowest, qreal(1))) + 1;
}

QString Stretch::value() const
{
    // Everything is laid out, so the entry's text is the value.
    if (!somethingHidden())
        return m_host.givenOut(m_host.laidOutText());
    // m_whole is still current while the stretch is unedited.
    if (!m_stretchEdited)
        return m_host.givenOut(m_whole);
    // An edited stretch is spliced in here without consolidating, since this method is const.
    return m_host.givenOut(m_whole.first(m_start) + m_host.laidOutText() + m_whole.sliced(m_end));
}

// Forgets the stretch, the far anchor and the one-step undo of the old value.
void Stretch::setValue(QString whole)
{
    m_whole = std::move(whole);
    m_start = 0;
    m_end = 0;
    m_stretchEdited = false;
    m_farAnchor.reset();
    m_undo.reset();
    // Just what the entry shows and a margin beyond: a value put in is laid out as little as
    // can be until the cursor moves.
    frame(0, 0, false, false);
}

void Stretch::textChanged()
{
    // The change comes from this class's own layOut().
    if (m_framing)
        return;
    // Inside a wrapped event, the change is an edit of the stretch, to be folded in by
    // consolidate().
    if (m_inEvent > 0) {
        m_stretchEdited = true;
        return;
    }
    // Put in from outside: a new value, whole, framed after the next event.
    m_whole = m_host.laidOutText();
    m_start = 0;
    m_end = m_whole.size();
    m_stretchEdited = false;
    m_farAnchor.reset();
    m_undo.reset();
}

// Folds an edited stretch back into m_whole and moves m_end to its new length. With whole
// "abcdefgh", stretch 2..5 ("cde") edited to "cXde", whole becomes "abcXdefgh" and m_end 2 + 4 =
// 6.
void Stretch::consolidate()
{
    if (m_stretchEdited) {
        m_whole = m_whole.first(m_start) + m_host.laidOutText() + m_whole.sliced(m_end);
        m_end = m_start + m_host.laidOutLength();
        m_stretchEdited = false;
    }
}

std::pair<qsizetype, qsizetype> Stretch::selectedRange() const
{
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    return {std::min(cursor, anchor), std::max(cursor, anchor)};
}

// Worked out once and cached until before() clears it on a resize or font change. It is never
// below MinimumMargin: 30 visible characters give max(30, 64) + 16 = 80, and 100 give 116.
qsizetype Stretch::margin() const
{
    if (m_margin == 0)
        m_margin = std::max(m_host.visibleCharacters(), MinimumMargin - 16) + 16;
    return m_margin;
}

// Lays out the slice of m_whole around cursor, or with cover around the whole cursor-anchor range,
// with keep characters beyond each side. It then selects anchor to cursor in it. Every caller
// passes value positions.
void Stretch::frame(qsizetype cursor, qsizetype anchor, bool cover, bool slack)
{
    consolidate();
    // The entry's own undo history ends with the text it held.
    m_undo.reset();
    const qsizetype size = m_whole.size();
    // Half a margin of slack beyond the margin settle() keeps: the stretch moves every half
    // margin the cursor goes.
    const qsizetype keep = margin() + (slack ? margin() / 2 : 0);
    const qsizetype lo = cover ? std::min(cursor, anchor) : cursor;
    const qsizetype hi = cover ? std::max(cursor, anchor) : cursor;
    qsizetype start = 0;
    qsizetype end = size;
    // While a screen reader is active, or the value is at most Wide margins (640 characters for a
    // margin of 80), the whole value is laid out.
    if (!QAccessible::isActive() && size > Wide * margin()) {
        // Both ends are put on character boundaries. A start inside the value is then passed to
        // the host's stretchStart, which has the last word on it.
        start = characterBoundary(m_whole, lo - keep, false);
        end = characterBoundary(m_whole, hi + keep, true);
        if (start > 0)
            start = m_host.stretchStart(m_whole, start, keep);
    }

    // When the start moves in a shown entry, a value position from viewHold() is kept. After
    // layOut() it is restored only if it still lies inside the new stretch.
    const bool keepView = m_host.entryWidget()->isVisible() && start != m_start && m_host.laidOutLength() > 0;
    const bool movingOn = start > m_start;
    const qsizetype hold = keepView ? m_start + m_host.viewHold(movingOn) : 0;

    // Keeps textChanged() from taking layOut()'s change of the entry text for an edit.
    m_framing = true;
    m_start = start;
    m_end = end;
    m_host.layOut(m_whole.sliced(start, end - start));
    const qsizetype length = m_host.laidOutLength();
    if (keepView && hold >= m_start && hold <= m_start + length)
        m_host.restoreView(hold - m_start, movingOn);
    // An anchor outside the stretch becomes the far anchor. The entry's selection runs from the
    // stretch edge on the anchor's side to the cursor: anchor 10 with start 300 selects from 0 to
    // cursor - 300.
    if (anchor < m_start || anchor > m_start + length) {
        m_farAnchor = anchor;
        m_host.selectLaidOut(anchor < m_start ? 0 : length, cursor - m_start);
    } else {
        m_farAnchor.reset();
        m_host.selectLaidOut(anchor - m_start, cursor - m_start);
    }
    m_framing = false;
}

// Positions are read before consolidating, since they are worked out from the current stretch.
void Stretch::showWhole()
{
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    consolidate();
    m_framing = true;
    m_start = 0;
    m_end = m_whole.size();
    m_farAnchor.reset();
    m_host.layOut(m_whole);
    m_host.selectLaidOut(anchor, cursor);
    m_framing = false;
}

void Stretch::settle()
{
    // Reframing while an input method is composing would replace the text under its preedit.
    if (m_framing || m_composing)
        return;
    if (QAccessible::isActive()) {
        // A screen reader reads and edits the entry's own text.
        if (somethingHidden())
            showWhole();
        return;
    }
    const qsizetype length = m_host.laidOutLength();
    const qsizetype cursor = m_host.laidOutCursor();
    const qsizetype anchor = m_host.laidOutAnchor();
    // frame() set the entry's anchor at the stretch edge on the far anchor's side. An anchor
    // anywhere else, or no selection, means the user changed the selection, so the far anchor is
    // dropped.
    if (m_farAnchor) {
        // Still the selection this entry made, unless something changed it since.
        const qsizetype edge = *m_farAnchor < m_start ? 0 : length;
        if (cursor == anchor || anchor != edge)
            m_farAnchor.reset();
    }
    const qsizetype lo = std::min(cursor, anchor);
    const qsizetype hi = std::max(cursor, anchor);
    if (!m_farAnchor && somethingHidden() && lo == 0 && hi == length && length > 0) {
        // The whole stretch selected (select all by key, menu or a triple click): the whole
        // value, the cursor at its end.
        consolidate();
        // Anchor 0 lies beyond a stretch framed around the end, so the selection carries on as a
        // far anchor.
        frame(m_whole.size(), 0, false);
        return;
    }
    // Reframes when the selection nears a hidden end, or when more than Wide margins of the
    // stretch lie outside the selection. It also reframes when the cursor of a far selection nears
    // a hidden end. With a far anchor only the cursor's surroundings are laid out.
    const qsizetype edge = margin();
    const bool headHidden = m_start > 0;
    const bool tailHidden = m_end < m_whole.size();
    const bool nearHead = headHidden && lo < edge && !m_farAnchor;
    const bool nearTail = tailHidden && length - hi < edge && !m_farAnchor;
    const bool tooWide = length - (hi - lo) > Wide * edge;
    const bool farNearEnd = m_farAnchor && ((headHidden && cursor < edge) || (tailHidden && length - cursor < edge));
    if (nearHead || nearTail || tooWide || farNearEnd)
        frame(m_start + cursor, anchorInValue(), !m_farAnchor);
}

// Replaces the selected part of the whole value, hidden parts too, with text as the host's
// takenIn() gives it, and leaves the cursor after it.
void Stretch::replaceSelection(QString text)
{
    text = m_host.takenIn(std::move(text));
    consolidate();
    const auto [from, to] = selectedRange();
    Snapshot before{m_whole, from};
    m_whole = m_whole.first(from) + text + m_whole.sliced(to);
    m_start = 0;
    m_end = 0;
    m_farAnchor.reset();
    const qsizetype cursor = from + text.size();
    frame(cursor, cursor, false);
    // Set after frame(), which clears m_undo: one step back to the value as it was before this
    // replacement.
    m_undo = std::move(before);
}

void Stretch::copySelection()
{
    const auto [from, to] = selectedRange();
    // An empty selection leaves the clipboard as it is.
    if (from == to)
        return;
    consolidate();
    QGuiApplication::clipboard()->setText(m_host.givenOut(m_whole.sliced(from, to - from)));
}

// True when the key was dealt with here; false leaves it to the entry. In a one-line entry, the
// start or end of a line, block or document each mean an end of the whole value. A multi-line
// entry keeps lines and blocks for itself.
bool Stretch::handleKey(QKeyEvent *key)
{
    const qsizetype size = valueLength();
    const qsizetype cursor = cursorInValue();
    const qsizetype anchor = anchorInValue();
    const bool toStart = m_multiLine ? key->matches(QKeySequence::MoveToStartOfDocument)
                                     : matchesAny(key, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                                                        QKeySequence::MoveToStartOfDocument});
    const bool toEnd = m_multiLine ? key->matches(QKeySequence::MoveToEndOfDocument)
                                   : matchesAny(key, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                                                      QKeySequence::MoveToEndOfDocument});
    const bool selectToStart = m_multiLine ? key->matches(QKeySequence::SelectStartOfDocument)
                                           : matchesAny(key, {QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock,
                                                              QKeySequence::SelectStartOfDocument});
    const bool selectToEnd = m_multiLine ? key->matches(QKeySequence::SelectEndOfDocument)
                                         : matchesAny(key, {QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock,
                                                            QKeySequence::SelectEndOfDocument});
    // The stretch is laid out around the end the cursor goes to.
    if (toStart || toEnd) {
        const qsizetype to = toStart ? 0 : size;
        frame(to, to, false);
        return true;
    }
    if (selectToStart || selectToEnd) {
        frame(selectToStart ? 0 : size, anchor, false);
        return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
        frame(size, 0, false);
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        // A long paste goes into the value, not into the entry's layout.
        const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        // A short paste with no far selection goes to the entry: up to 160 characters for a margin
        // of 80. In a read-only entry a long paste is swallowed.
        if (!m_farAnchor && pasted.size() <= 2 * margin())
            return false;
        if (!m_host.readOnly())
            replaceSelection(pasted);
        return true;
    }
    // Only when the entry has nothing of its own to undo. The snapshot is taken out, so only one
    // step can be undone this way.
    if (key->matches(QKeySequence::Undo) && m_undo && !m_host.ownUndoAvailable()) {
        const Snapshot before = *std::exchange(m_undo, std::nullopt);
        m_whole = before.whole;
        m_start = 0;
        m_end = 0;
        m_farAnchor.reset();
        frame(before.cursor, before.cursor, false);
        return true;
    }
    // From here on, the anchor lies outside the stretch and the keys act on the whole selection.
    if (!m_farAnchor)
        return false;

    // A selection that runs on beyond the stretch.
    if (key->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    const bool cut = key->matches(QKeySequence::Cut);
    if (cut)
        copySelection();
    // Cut and each delete key remove the whole selection, the hidden part too.
    if (cut
        || matchesAny(key, {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
                            QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine})
        || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        if (!m_host.readOnly())
            replaceSelection(QString());
        return true;
    }
    // A character on from the cursor; with a selection, QPlainTextEdit goes to its edge
    // instead, QLineEdit a character on from the cursor.
    const auto step = [&](bool back) {
        consolidate();
        // One grapheme on from the cursor in the whole value, kept inside 0..size.
        return std::clamp(characterBoundary(m_whole, back ? cursor - 1 : cursor + 1, !back), qsizetype(0), size);
    };
    const bool previous = key->matches(QKeySequence::MoveToPreviousChar);
    if (previous || key->matches(QKeySequence::MoveToNextChar)) {
        const auto [from, to] = selectedRange();
        const qsizetype at = m_multiLine ? (previous ? from : to) : step(previous);
        frame(at, at, false);
        return true;
    }
    if (key->matches(QKeySequence::SelectPreviousChar) || key->matches(QKeySequence::SelectNextChar)) {
        frame(step(key->matches(QKeySequence::SelectPreviousChar)), anchor, false);
        return true;
    }
    if (m_multiLine && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (!m_host.readOnly())
            replaceSelection(QStringLiteral("\n"));
        return true;
    }
    const QString typed = key->text();
    // Printable text typed without Ctrl or Alt replaces the whole selection.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!m_host.readOnly())
            replaceSelection(typed);
        return true;
    }
    // What moves the cursor or changes the text some other way (a word, a line or a page
    // at a time, undo ...) works on the whole selection laid out, as in the entry; every
    // other key (Tab, a modifier, a shortcut of the window's) leaves the selection as it is.
    const int k = key->key();
    const bool moving = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down
        || (m_multiLine && (k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_PageUp || k == Qt::Key_PageDown));
    // The whole selection is laid out, then false lets the entry carry the key out on it.
    if (moving || matchesAny(key, {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteCompleteLine}))
        frame(cursor, anchor, true);
    return false;
}

// Called only while the anchor lies beyond the stretch. Events without the left button go to the
// entry.
bool Stretch::handleMouse(QMouseEvent *mouse)
{
    if (mouse->button() != Qt::LeftButton && !(mouse->buttons() & Qt::LeftButton))
        return false;
    const QPoint at = mouse->position().toPoint();
    switch (mouse->type()) {
    case QEvent::MouseButtonPress: {
        // Shift-click extends the selection in the entry, so all of it is laid out first.
        if (mouse->modifiers() & Qt::ShiftModifier) {
            frame(cursorInValue(), anchorInValue(), true);
            return false;
        }
        const qsizetype pressed = m_start + m_host.positionAt(at);
        const auto [from, to] = selectedRange();
        // A press inside the selection may start a drag, so the entry must not move the cursor
        // yet.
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
        // Moves are swallowed while such a press waits to become a drag.
        return bool(m_pressInSelection);
    case QEvent::MouseButtonRelease: {
        if (!m_pressInSelection)
            return false;
        m_pressInSelection.reset();
        // Released without a drag: the cursor goes where the press was, as in the entry.
        const qsizetype released = m_start + m_host.positionAt(at);
        frame(released, released, false);
        return true;
    }
    default:
        return false;
    }
}

void Stretch::startDrag()
{
    consolidate();
    const auto [from, to] = selectedRange();
    QWidget *entry = m_host.entryWidget();
    auto *data = new QMimeData;
    data->setText(m_host.givenOut(m_whole.sliced(from, to - from)));
    auto *drag = new QDrag(entry);
    drag->setMimeData(data);
    // The dragged text is the whole selection, hidden parts too. A move to another widget removes
    // it here; a drop on the entry itself, or on a widget inside it, does not.
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction);
    QObject *target = drag->target();
    const bool toItself = target == entry || (target && entry->isAncestorOf(qobject_cast<QWidget *>(target)));
    if (done == Qt::MoveAction && !m_host.readOnly() && !toItself)
        replaceSelection(QString());
}

bool Stretch::before(QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
        // Noted before the entry sees the event, so settle() in after() knows whether a preedit is
        // showing.
        m_composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
        break;
    case QEvent::Resize:
    case QEvent::FontChange:
        m_margin = 0;
        break;
    default:
        break;
    }
    // Paired with the decrement in after(). Text changes until then are the user's edits.
    ++m_inEvent;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys are taken over only when part of the value is hidden, a far selection runs on, or
        // the key pastes.
        if ((somethingHidden() || m_farAnchor || key->matches(QKeySequence::Paste)) && handleKey(key)) {
            key->accept();
            return true;
        }
        return false;
    }
    case QEvent::InputMethod: {
        auto *im = static_cast<QInputMethodEvent *>(event);
        // Input replaces the selection, the part beyond the stretch too.
        if (m_farAnchor && (!im->commitString().isEmpty() || !im->preeditString().isEmpty()))
            replaceSelection(QString());
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return m_farAnchor && handleMouse(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        // The entry's own word selection replaces a far selection.
        m_farAnchor.reset();
        return false;
    default:
        return false;
    }
}

void Stretch::after(QEvent *event)
{
    --m_inEvent;
    if (!movesTheStretch(event->type()))
        return;
    const qsizetype length = m_host.laidOutLength();
    // Nothing is hidden and the laid-out length is small, so there is no reason to frame. The test
    // against Wide * MinimumMargin comes first, so most values never work out margin().
    if (!somethingHidden() && !m_farAnchor && (length <= Wide * MinimumMargin || length <= Wide * margin()))
        return;
    settle();
}

bool Stretch::contextMenu(QContextMenuEvent *event)
{
    // Without hidden parts the entry's own menu acts on the whole value.
    if (!somethingHidden())
        return false;
    // The entry's own menu would act on the stretch alone; this one acts on the value.
    QWidget *entry = m_host.entryWidget();
    QMenu menu(entry);
    const auto add = [&](const char *text, QKeySequence::StandardKey key, bool enabled, auto act) {
        // Texts in the QLineEdit context, so Qt's own translations of the entry's menu apply.
        QAction *a = menu.addAction(QCoreApplication::translate("QLineEdit", text) + QLatin1Char('\t')
                                    + QKeySequence(key).toString(QKeySequence::NativeText));
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, entry, act);
    };
    // Undo, Redo, Cut and Select All go to the entry as key presses, so before() handles them as
    // if typed.
    const auto sendKey = [entry](QKeySequence::StandardKey key) {
        const QKeyCombination combination = QKeySequence(key)[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(entry, &press);
    };
    const auto [from, to] = selectedRange();
    const bool selected = from != to;
    const bool editable = !m_host.readOnly();
    add("&Undo", QKeySequence::Undo, editable && (m_host.ownUndoAvailable() || m_undo), [=] { sendKey(QKeySequence::Undo); });
    add("&Redo", QKeySequence::Redo, editable && m_host.ownRedoAvailable(), [=] { sendKey(QKeySequence::Redo); });
    menu.addSeparator();
    add("Cu&t", QKeySequence::Cut, editable && selected, [=] { sendKey(QKeySequence::Cut); });
    add("&Copy", QKeySequence::Copy, selected, [this] { copySelection(); });
    add("&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { replaceSelection(QGuiApplication::clipboard()->text()); });
    add("Delete", QKeySequence::Delete, editable && selected, [this] { replaceSelection(QString()); });
    menu.addSeparator();
    add("Select All", QKeySequence::SelectAll, true, [=] { sendKey(QKeySequence::SelectAll); });
    // Raised for the menu's run, so edits its actions make count as edits. settle() then frames
    // what they left.
    ++m_inEvent;
    menu.exec(event->globalPos());
    --m_inEvent;
    settle();
    return true;
}

} // namespace mq
