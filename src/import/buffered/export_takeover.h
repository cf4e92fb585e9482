#pragma once

#include "import/buffered/purchase_takeover.h"

namespace qo::import::buffered {

// Steps 3 to 8 of the export invoice take-over from the buffer (the window writes the values file and
// makes the mandatory check first): duplicate check, header, mapping, lines with the articles they
// name, all in one transaction whose refused rows are passed over under savepoints, then the value
// completion and the supplementary units in their own transactions. The rows and their defaults are
// the export invoice's; the stops and the ending are those of the purchase take-over.
TakeoverResult Export_Takeover(platform::db::Connection& company, const TakeoverInput& input,
                               const TakeoverSink& sink);

} // namespace qo::import::buffered
