#pragma once

#include "profile/schema.h"

#include <QString>

#include <array>

namespace mq {

// One value per slot, slot i at index i.
using Record = std::array<QString, SlotCount>;

// The palette's text before any value is loaded.
inline QString designText() { return QStringLiteral("■■■■■■"); }

} // namespace mq
