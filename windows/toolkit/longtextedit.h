#pragma once

#include "toolkit/stretch.h"

#include <QPlainTextEdit>
#include <QString>

namespace mq {

// A multi-line entry that takes a value of any length without a pause: QPlainTextEdit lays
// out a paragraph whole at every change in it, and a paragraph of a million characters
// cost most of a second a key. Past a few boxes of text this entry lays out only a
// stretch of the value around the cursor (stretch.h), from a paragraph's start where one
// is near, so that its lines wrap as in the whole value; the user still edits the whole.
//
// value() is the text with each paragraph or line break as LF. A setPlainText() from
// outside puts in a new value. What costs the stretch's width instead of the value's is
// said in stretch.h; while a screen reader is active, the whole value is laid out.
class LongTextEdit : public QPlainTextEdit, private StretchHost
{
    Q_OBJECT
public:
    explicit LongTextEdit(QWidget *parent = nullptr);

    QString value() const { return m_stretch.value(); }
    // The value, with the cursor at its start and the start in view.
    void setValue(const QString &value);

    // The characters laid out now: the stretch.
    qsizetype laidOut() const { return laidOutLength(); }

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *entryWidget() override { return this; }
    QString laidOutText() const override;
    qsizetype laidOutLength() const override { return document()->characterCount() - 1; }
    qsizetype laidOutCursor() const override { return textCursor().position(); }
    qsizetype laidOutAnchor() const override { return textCursor().anchor(); }
    void layOut(const QString &text) override;
    void selectLaidOut(qsizetype anchor, qsizetype cursor) override;
    qsizetype viewHold(bool movingOn) override;
    void restoreView(qsizetype position, bool movingOn) override;
    qsizetype positionAt(QPoint point) override { return cursorForPosition(point).position(); }
    qsizetype visibleCharacters() const override;
    bool ownUndoAvailable() const override;
    bool ownRedoAvailable() const override;
    bool readOnly() const override { return isReadOnly(); }
    QString takenIn(QString text) const override;
    QString givenOut(QString text) const override;
    qsizetype stretchStart(const QString &whole, qsizetype start, qsizetype keep) const override;

    Stretch m_stretch{*this, true};
};

} // namespace mq
