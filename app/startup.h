#pragma once

#include "profile/failure.h"
#include "toolkit/services.h"

#include <QString>

namespace mq {

class Form1;
class Profile;

// "ＭＱ (β" major "." minor "." patch ")", plain decimal.
QString captionFor(int major, int minor, int patch);
QString programCaption();

// What the report says when no browser could be started.
Failure browserFailure();

// The palette's load: caption, home page, then the profile, which the palette is told. A
// failing step is reported once and skips the steps after it; the window is shown by the
// caller all the same.
void loadForm1(Form1 &form, Profile &profile, const Services &services);

// No installed font can draw Japanese: said once, with the package that brings one.
void reportMissingJapaneseFont(const Services &services);

} // namespace mq
