#include "toolkit/longtextedit.h"
#include "toolkit/wordwrap.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace mq {

namespace {

bool breaksParagraph(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

// What QTextDocument::setPlainText turns into a paragraph break besides LF and U+2029.
bool becomesBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// Text with one character for each the document holds once given it as plain text: LF
// and U+2029 stand as they are (both one paragraph break), so that a value of lines is not
// copied; CR LF, CR and the frame marks become LF.
QString documentForm(QString text)
{
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), becomesBreak) - text.cbegin();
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
        d[w++] = becomesBreak(c) ? QLatin1Char('\n') : c;
    }
    text.truncate(w);
    return text;
}

} // namespace

LongTextEdit::LongTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_stretch.textChanged(); });
}

void LongTextEdit::setValue(const QString &value)
{
    m_stretch.setValue(documentForm(value));
}

QString LongTextEdit::laidOutText() const
{
    return document()->toRawText();
}

void LongTextEdit::layOut(const QString &text)
{
    setWrappedText(this, text);
}

void LongTextEdit::selectLaidOut(qsizetype anchor, qsizetype cursor)
{
    QTextCursor c(document());
    c.setPosition(int(anchor));
    c.setPosition(int(cursor), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

qsizetype LongTextEdit::viewHold(bool)
{
    return cursorForPosition(QPoint(0, 0)).position();
}

void LongTextEdit::restoreView(qsizetype position, bool)
{
    // The line that holds the character at the view's top left at the top again.
    const QTextBlock block = document()->findBlock(int(position));
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(int(position) - block.position()) : QTextLine();
    if (line.isValid())
        verticalScrollBar()->setValue(block.firstLineNumber() + line.lineNumber());
}

qsizetype LongTextEdit::visibleCharacters() const
{
    // Lines scroll whole: one more may show in part.
    const qsizetype lines = qsizetype(std::max(height(), 1) / QFontMetricsF(font()).lineSpacing()) + 1;
    return lines * charactersAcross(font(), width());
}

bool LongTextEdit::ownUndoAvailable() const
{
    return document()->isUndoAvailable();
}

bool LongTextEdit::ownRedoAvailable() const
{
    return document()->isRedoAvailable();
}

QString LongTextEdit::takenIn(QString text) const
{
    return documentForm(std::move(text));
}

QString LongTextEdit::givenOut(QString text) const
{
    // Only the paragraph and line separators of the document are line breaks
    // (toPlainText() would also turn no-break spaces into spaces).
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

qsizetype LongTextEdit::stretchStart(const QString &whole, qsizetype start, qsizetype keep) const
{
    // From a paragraph's start where one is near, so that its lines wrap as they would in
    // the whole value.
    const qsizetype from = std::max(qsizetype(0), start - keep);
    for (qsizetype at = start - 1; at >= from; --at)
        if (breaksParagraph(whole.at(at)))
            return at + 1;
    return start;
}

bool LongTextEdit::event(QEvent *event)
{
    const bool handled = m_stretch.before(event) || QPlainTextEdit::event(event);
    m_stretch.after(event);
    return handled;
}

bool LongTextEdit::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        break;
    default:
        return QPlainTextEdit::viewportEvent(event);
    }
    const bool handled = m_stretch.before(event) || QPlainTextEdit::viewportEvent(event);
    if (event->type() == QEvent::Wheel && !textCursor().hasSelection()) {
        // The wheel scrolls the view, not the cursor: near an end of what is laid out, the
        // cursor comes along to the view's middle, so that the stretch follows and its
        // end never shows.
        const qsizetype top = cursorForPosition(QPoint(0, 0)).position();
        const qsizetype bottom = cursorForPosition(QPoint(viewport()->width(), viewport()->height())).position();
        const qsizetype room = visibleCharacters();
        if (top < room || laidOutLength() - bottom < room)
            setTextCursor(cursorForPosition(viewport()->rect().center()));
    }
    m_stretch.after(event);
    return handled;
}

void LongTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_stretch.contextMenu(event))
        QPlainTextEdit::contextMenuEvent(event);
}

} // namespace mq
