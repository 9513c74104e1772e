#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <optional>

namespace mq {

// A multi-line entry that takes a value of any length without a pause: QPlainTextEdit lays
// out a paragraph whole at every change in it, and a paragraph of a million characters
// cost most of a second a key. Past a few boxes of text this entry holds only a stretch of
// the value around the cursor and its selection, from a paragraph's start where one is
// near, wide enough that its ends never show, and moves it as the cursor moves; the rest
// waits in value(). As with LongLineEdit, the user edits the whole: select all, copy,
// cut, paste, delete, Ctrl+Home, Ctrl+End and their Shift forms reach every character,
// and a drag carries the whole selection.
//
// value() is the text with each paragraph or line break as LF, and a stretch that does not
// start at a paragraph's start wraps its lines from where it starts. A setPlainText()
// from outside puts in a new value. The same costs as LongLineEdit's stay: a selection
// reaching far beyond the stretch that is then changed a line at a time is laid out whole,
// a move of the stretch ends the undo history, and a screen reader gets the whole value.
class LongTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LongTextEdit(QWidget *parent = nullptr);

    QString value() const;
    // The value, with the cursor at its start and the start in view.
    void setValue(const QString &value);

    // The characters laid out now: the stretch.
    qsizetype laidOut() const { return document()->characterCount() - 1; }

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Snapshot
    {
        QString whole;
        qsizetype cursor;
    };

    QString stretchText() const;
    qsizetype stretchLength() const { return laidOut(); }
    bool somethingHidden() const { return m_start > 0 || m_end < m_whole.size(); }
    qsizetype valueLength() const { return m_start + stretchLength() + (m_whole.size() - m_end); }
    qsizetype cursorInValue() const { return m_start + textCursor().position(); }
    qsizetype anchorInValue() const;
    std::pair<qsizetype, qsizetype> selectedRange() const;

    qsizetype margin() const;
    void consolidate();
    void frame(qsizetype cursor, qsizetype anchor, bool cover);
    void settle();
    void showWhole();
    void putText(const QString &text);
    void replaceSelection(QString text);
    void selectTo(qsizetype anchor, qsizetype cursor) { frame(cursor, anchor, false); }
    bool handleKey(QKeyEvent *key);
    bool handleMouse(QMouseEvent *mouse);
    void copySelection();
    void startDrag();
    bool afterEvent(bool handled);

    QString m_whole; // the value as the document holds it: U+2029 between paragraphs
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    bool m_stretchEdited = false;
    bool m_framing = false;
    int m_inEvent = 0;
    bool m_composing = false;
    std::optional<qsizetype> m_farAnchor;
    std::optional<Snapshot> m_undo;
    std::optional<QPoint> m_pressInSelection;
    mutable qsizetype m_margin = 0;
};

} // namespace mq
