#include "import/buffer_read.h"

namespace qo::import::buffer {

// The Preluare_Fisiere routines are wired in here once they are part of this library.
SourceReaders programReaders() {
    return {};
}

} // namespace qo::import::buffer
