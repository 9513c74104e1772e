#pragma once

#include "windows/slotnames.h"

#include <QWidget>

// The control of a slot in a window, found by the name the windows give it: the
// palette's box, or the editor's entry (T = QLineEdit for a one-line one).
template <class T = QWidget>
T *entry(const QWidget &window, int slot)
{
    return window.findChild<T *>(mq::slotObjectName(slot));
}
