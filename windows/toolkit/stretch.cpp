#include "stretch.h"

#include <QKeyEvent>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace mq {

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
    const qsizetype found = after ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (found > 0)
        return from + found;
    if (after)
        return text.at(p - 1).isHighSurrogate() ? p + 1 : p;
    return text.at(p - 1).isHighSurrogate() ? p - 1 : p;
}

bool matchesAny(const QKeyEvent *key, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(), [key](QKeySequence::StandardKey k) { return key->matches(k); });
}

} // namespace mq
