#pragma once

#include <QStringView>

class QPlainTextEdit;
class QString;

namespace mq {

// The longest stretch of text in which a line may not break, in characters.
qsizetype longestUnbreakable(QStringView text);

// e's document, laid out with a wrap at word boundaries (or anywhere within a word longer
// than a line), switches to wrapping anywhere once it holds a word of more than
// LongWord characters, and back only when setWrappedText gives it a text without one: Qt lays such a word out at a cost of its whole remaining length
// for every line it fills, the square of its length in all, and a word of a million
// characters held the entry for minutes. A document whose words are all shorter is laid
// out as before.
void wrapLongWordsAnywhere(QPlainTextEdit *e);

// e->setPlainText(text), e laid out as wrapLongWordsAnywhere says: a text without long
// words has it wrap as it did before any long word came in.
void setWrappedText(QPlainTextEdit *e, const QString &text);

inline constexpr qsizetype LongWord = 256;

} // namespace mq
