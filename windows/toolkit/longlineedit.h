#pragma once

#include <QLineEdit>
#include <QString>

#include <optional>

namespace mq {

// A one-line entry that takes a value of any length without a pause: QLineEdit lays out
// its whole text at every key, and a value of a million characters cost most of a second
// a key. Past a few screens of text this entry holds laid out only a stretch of the value
// around the cursor and its selection, wide enough that its ends never show, and moves
// that stretch as the cursor moves; the rest waits in value(). The user edits the whole:
// select all, copy, cut, paste, delete, Home, End and their Shift forms reach every
// character, and a drag carries the whole selection.
//
// text() is only the stretch: read value(). A setText() from outside puts in a new
// value, as setValue() does (the cursor where setText leaves it).
//
// What costs the stretch's width instead of the value's: a selection that reaches far
// beyond the stretch and is then changed a character or word at a time (it is laid out
// whole), and the undo history, which a move of the stretch ends (an edit made by the
// entry itself across the stretch, such as a paste over all of it, is undone whole).
// While a screen reader is active the whole value is laid out, since the reader reads and
// edits text() directly.
class LongLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LongLineEdit(QWidget *parent = nullptr);

    QString value() const;
    // The value, with the cursor at its start and the start in view.
    void setValue(const QString &value);

    // The characters laid out now: text().size(), the stretch.
    qsizetype laidOut() const { return text().size(); }

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Snapshot
    {
        QString value;
        qsizetype cursor;
    };

    bool somethingHidden() const { return m_start > 0 || m_end < m_whole.size(); }
    qsizetype anchorInStretch() const;
    // Where the cursor (its selection's anchor) stands in the value.
    qsizetype cursorInValue() const { return m_start + cursorPosition(); }
    qsizetype anchorInValue() const;

    // Characters the entry can show side by side at most, as if all were its narrowest.
    qsizetype visibleCharacters() const;
    qsizetype margin() const;

    // m_whole brought up to date with the stretch's edits.
    void consolidate();
    // The stretch moved so that it holds the cursor (a position in the value) with a
    // margin on each side, and anchor too when cover is set (else an anchor beyond the
    // stretch is held as a far anchor); the text in view stays where it is.
    void frame(qsizetype cursor, qsizetype anchor, bool cover);
    // After each event: the stretch moved if the cursor came near one of its ends or it
    // grew too wide; a selection of the whole stretch while something is hidden is a
    // selection of the whole value.
    void settle();
    void showWhole();

    // The selection, hidden parts included, as positions in the value.
    std::pair<qsizetype, qsizetype> selectedRange() const;
    // The selection (or nothing, at the cursor) replaced by text, as the entry's validator
    // would fix it up, the cursor after it; undone whole by the next undo.
    void replaceSelection(QString text);
    // The selection from anchor to cursor, positions in the value, the cursor in view.
    void selectTo(qsizetype anchor, qsizetype cursor);

    // Handles a key that QLineEdit alone would handle wrong with part of the value
    // hidden; false when its own handling is right.
    bool handleKey(QKeyEvent *key);
    bool handleMouse(QMouseEvent *mouse);
    void copySelection();
    void startDrag();

    QString m_whole; // the value as of the last frame()
    qsizetype m_start = 0; // the stretch is m_whole[m_start, m_end) plus its edits since
    qsizetype m_end = 0;
    bool m_stretchEdited = false;
    bool m_framing = false;
    int m_inEvent = 0;
    bool m_composing = false;
    // The selection's anchor when it lies beyond the stretch (after Shift+Home, Shift+End
    // or select all): the stretch's own selection then runs from the cursor to its edge.
    std::optional<qsizetype> m_farAnchor;
    std::optional<Snapshot> m_undo;
    std::optional<QPoint> m_pressInSelection;
    mutable qsizetype m_margin = 0; // of margin(), kept until the size or font changes
};

} // namespace mq
