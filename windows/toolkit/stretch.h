#pragma once

#include <QKeySequence>
#include <QString>

#include <initializer_list>

class QKeyEvent;

namespace mq {

// What the entries that lay out only a stretch of a long value share.

// The nearest place at or before (after) p where a character ends, so that a stretch never
// cuts a surrogate pair or a character from its marks.
qsizetype characterBoundary(const QString &text, qsizetype p, bool after);

bool matchesAny(const QKeyEvent *key, std::initializer_list<QKeySequence::StandardKey> keys);

} // namespace mq
