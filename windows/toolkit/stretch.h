#pragma once

#include <QEvent>
#include <QPoint>
#include <QString>

#include <optional>
#include <utility>

class QContextMenuEvent;
class QFont;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace mq {

// The nearest place at or before (after) p where a character ends, so that a stretch never
// cuts a surrogate pair or a character from its marks.
qsizetype characterBoundary(const QString &text, qsizetype p, bool after);

// As many characters of font as stand side by side in width pixels at most, each counted
// as wide as the narrowest.
qsizetype charactersAcross(const QFont &font, int width);

// What an entry that lays out only a stretch of its value does for the Stretch: its own
// text is the stretch. Positions are in what the entry lays out.
class StretchHost
{
public:
    virtual QWidget *entryWidget() = 0;
    virtual QString laidOutText() const = 0;
    virtual qsizetype laidOutLength() const = 0;
    virtual qsizetype laidOutCursor() const = 0;
    virtual qsizetype laidOutAnchor() const = 0;
    // Replaces what the entry lays out (and with it the entry's own undo history).
    virtual void layOut(const QString &text) = 0;
    virtual void selectLaidOut(qsizetype anchor, qsizetype cursor) = 0;
    // The position the view is held by while the stretch moves (movingOn: it moves
    // towards the value's end), and the view brought back to it in the new stretch.
    virtual qsizetype viewHold(bool movingOn) = 0;
    virtual void restoreView(qsizetype position, bool movingOn) = 0;
    virtual qsizetype positionAt(QPoint point) = 0;
    // As many characters as the entry can show at once, the narrowest counted.
    virtual qsizetype visibleCharacters() const = 0;
    virtual bool ownUndoAvailable() const = 0;
    virtual bool ownRedoAvailable() const = 0;
    virtual bool readOnly() const = 0;
    // Text that comes in (typed, pasted), as the entry would take it.
    virtual QString takenIn(QString text) const = 0;
    // The value as the user gets it (value(), the clipboard, a drag) from what it holds.
    virtual QString givenOut(QString text) const { return text; }
    // Where a stretch meant to start at start starts.
    virtual qsizetype stretchStart(const QString &whole, qsizetype start, qsizetype keep) const
    {
        Q_UNUSED(whole);
        Q_UNUSED(keep);
        return start;
    }

protected:
    ~StretchHost() = default;
};

// A long value of which its entry lays out only a stretch around the cursor, wide enough
// that its ends never show, moved as the cursor moves; the rest waits here. It takes
// what the entry alone would do wrong with part of the value hidden: a selection that
// runs on beyond the stretch (select all, Shift+Home, Shift+End) and what acts on it
// (copy, cut, delete, typing, a paste, a drag, the context menu), a paste too long to
// lay out, and the undo of what it did itself.
//
// What still costs the value's length: a selection reaching far beyond the stretch that is
// then changed a word or a line at a time (it is laid out whole first), and a long
// middle-click paste (laid out once before the stretch closes in). A move of the stretch
// ends the entry's own undo history. While a screen reader is active the whole value is
// laid out, since the reader reads and edits the entry's own text.
class Stretch
{
public:
    Stretch(StretchHost &host, bool multiLine)
        : m_host(host)
        , m_multiLine(multiLine)
    {
    }

    QString value() const;
    // The value (as the entry holds it), the cursor at its start.
    void setValue(QString whole);

    // The entry's text changed: by the user within an event, else put in from outside as
    // a new value.
    void textChanged();

    // Around each event the entry gets: before it (true: the event was taken here), and
    // after it.
    bool before(QEvent *event);
    void after(QEvent *event);
    bool contextMenu(QContextMenuEvent *event);

private:
    bool somethingHidden() const { return m_start > 0 || m_end < m_whole.size(); }
    qsizetype valueLength() const { return m_start + m_host.laidOutLength() + (m_whole.size() - m_end); }
    qsizetype cursorInValue() const { return m_start + m_host.laidOutCursor(); }
    qsizetype anchorInValue() const { return m_farAnchor ? *m_farAnchor : m_start + m_host.laidOutAnchor(); }
    std::pair<qsizetype, qsizetype> selectedRange() const;
    qsizetype margin() const;
    void consolidate();
    // The stretch moved so that it holds the cursor (a position in the value) with a margin
    // and slack on each side, and the anchor too when cover is set (else an anchor beyond
    // it is held as a far anchor); the text in view stays where it is.
    void frame(qsizetype cursor, qsizetype anchor, bool cover, bool slack = true);
    void settle();
    void showWhole();
    void replaceSelection(QString text);
    void copySelection();
    bool handleKey(QKeyEvent *key);
    bool handleMouse(QMouseEvent *mouse);
    void startDrag();

    struct Snapshot
    {
        QString whole;
        qsizetype cursor;
    };

    StretchHost &m_host;
    const bool m_multiLine;
    QString m_whole; // the value as of the last frame(), as the entry holds it
    qsizetype m_start = 0; // the stretch is m_whole[m_start, m_end) plus its edits since
    qsizetype m_end = 0;
    bool m_stretchEdited = false;
    bool m_framing = false;
    int m_inEvent = 0;
    bool m_composing = false;
    // The selection's anchor when it lies beyond the stretch (after Shift+Home, Shift+End
    // or select all): the entry's own selection then runs from the cursor to its edge.
    std::optional<qsizetype> m_farAnchor;
    std::optional<Snapshot> m_undo; // what the value was before the entry's own last edit
    std::optional<QPoint> m_pressInSelection;
    mutable qsizetype m_margin = 0; // kept until the size or font changes
};

} // namespace mq
