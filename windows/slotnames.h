#pragma once

#include <QString>

namespace mq {

// The object name of a slot's control in the palette and in the editor, the design's
// control array Text: "Text(N)". Tests and benches find the controls by it.
QString slotObjectName(int slot);

} // namespace mq
