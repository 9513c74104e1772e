#pragma once

#include "toolkit/stretch.h"

#include <QLineEdit>
#include <QString>

namespace mq {

// A one-line entry that takes a value of any length without a pause: QLineEdit lays out
// its whole text at every key, and a value of a million characters cost most of a second
// a key. Past a few boxes of text this entry lays out only a stretch of the value around
// the cursor (stretch.h); the user still edits the whole.
//
// text() is only the stretch: read value(). A setText() from outside puts in a new
// value, as setValue() does. What costs the stretch's width instead of the value's is
// said in stretch.h; while a screen reader is active, the whole value is laid out.
class LongLineEdit : public QLineEdit, private StretchHost
{
    Q_OBJECT
public:
    explicit LongLineEdit(QWidget *parent = nullptr);

    QString value() const { return m_stretch.value(); }
    // The value, with the cursor at its start and the start in view.
    void setValue(const QString &value) { m_stretch.setValue(value); }

    // The characters laid out now: the stretch.
    qsizetype laidOut() const { return text().size(); }

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *entryWidget() override { return this; }
    QString laidOutText() const override { return text(); }
    qsizetype laidOutLength() const override { return text().size(); }
    qsizetype laidOutCursor() const override { return cursorPosition(); }
    qsizetype laidOutAnchor() const override;
    void layOut(const QString &text) override;
    void selectLaidOut(qsizetype anchor, qsizetype cursor) override;
    qsizetype viewHold(bool movingOn) override;
    void restoreView(qsizetype position, bool movingOn) override;
    qsizetype positionAt(QPoint point) override { return cursorPositionAt(point); }
    qsizetype visibleCharacters() const override;
    bool ownUndoAvailable() const override { return isUndoAvailable(); }
    bool ownRedoAvailable() const override { return isRedoAvailable(); }
    bool readOnly() const override { return isReadOnly(); }
    QString takenIn(QString text) const override;

    Stretch m_stretch{*this, false};
};

} // namespace mq
