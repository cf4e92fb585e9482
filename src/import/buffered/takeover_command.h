#pragma once

#include "import/buffered/purchase_takeover.h"

class QLabel;

namespace qo::platform::db {
class SqlFilter;
}

namespace qo::import::buffered {

using TakeoverEngine = TakeoverResult (*)(platform::db::Connection& company, const TakeoverInput& input,
                                          const TakeoverSink& sink);

// "Preluare" of a buffered-import window once its values are checked: runs the engine over the company
// connection with its status in `status` and a yield between the server steps, tells how the run ended,
// and leaves the stored document's key in `documentFilter` for the register that opens next.
void Run_Buffered_Takeover(TakeoverEngine engine, const TakeoverInput& in, QLabel* status,
                           platform::db::SqlFilter& documentFilter);

} // namespace qo::import::buffered
