#pragma once

#include "core/Script.h"
#include "stage/Clip.h"

namespace slot {

/// Counts the number in one text field over into another, in that many equal, rounded steps.
Script countOver(Clip& source, Clip& target, Money ticks, Duration period);

/// The same, but the source ends empty and the target on exactly `total`.
Script transfer(Clip& source, Clip& target, Money ticks, Duration period, Money total);

} // namespace slot
