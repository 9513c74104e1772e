/*
 * Turns a slot's schema row into its name and caption text.
 */
#include "profile/schema.h"

namespace mq {

QString slotName(int slot)
{
    return QString::fromUtf8(rowOf(slot).name);
}

QString slotCaption(int slot)
{
    if (const char *caption = rowOf(slot).caption)
        return QString::fromUtf8(caption);
    // No caption: slot 7 shows as 欄 7.
    return QStringLiteral("欄 %1").arg(slot);
}

} // namespace mq
