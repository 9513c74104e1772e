#include "toolkit/wordwrap.h"

#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace mq {

namespace {

// Where the document keeps the wrap mode it has when all its words are short.
constexpr char UsualWrap[] = "mqUsualWrap";

// Replaces the document's wrap mode if it differs, which lays the document out again.
void setWrap(QTextDocument *document, QTextOption::WrapMode mode)
{
    QTextOption option = document->defaultTextOption();
    if (option.wrapMode() == mode)
        return;
    option.setWrapMode(mode);
    document->setDefaultTextOption(option);
}

} // namespace

qsizetype longestUnbreakable(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        longest = std::max(longest, at - from);
        from = at;
    }
    return std::max(longest, text.size() - from);
}

void wrapLongWordsAnywhere(QPlainTextEdit *e)
{
    QTextDocument *document = e->document();
    document->setProperty(UsualWrap, int(document->defaultTextOption().wrapMode()));
    // Before the layout that follows each change.
    QObject::connect(document, &QTextDocument::contentsChange, e, [document](int from, int, int added) {
        if (document->defaultTextOption().wrapMode() == QTextOption::WrapAnywhere)
            return;
        // A word that the change made longer reaches no further than LongWord either side.
        const int end = document->characterCount() - 1;
        QTextCursor region(document);
        region.setPosition(std::max(0, from - int(LongWord)));
        region.setPosition(std::min(end, from + added + int(LongWord)), QTextCursor::KeepAnchor);
        if (longestUnbreakable(region.selectedText()) > LongWord)
            setWrap(document, QTextOption::WrapAnywhere);
    });
}

void setWrappedText(QPlainTextEdit *e, const QString &text)
{
    QTextDocument *document = e->document();
    // Before the text goes in: QPlainTextEdit lays it out before the document tells of it.
    const QVariant usual = document->property(UsualWrap);
    if (longestUnbreakable(text) > LongWord)
        setWrap(document, QTextOption::WrapAnywhere);
    else if (usual.isValid())
        setWrap(document, QTextOption::WrapMode(usual.toInt()));
    e->setPlainText(text);
}

} // namespace mq
