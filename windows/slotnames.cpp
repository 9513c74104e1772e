/*
 * Builds a slot's object name: slot 3 gives Text(3).
 */
#include "windows/slotnames.h"

namespace mq {

QString slotObjectName(int slot)
{
    return QStringLiteral("Text(%1)").arg(slot);
}

} // namespace mq
