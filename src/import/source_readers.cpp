/*
 * Hands the buffer reading its set of source routines, bound to the real readers.
 */
#include "import/buffer_read.h"

#include "import/preluare_fisiere.h"
#include "platform/readers/copy_path.h"

namespace qo::import::buffer {

// Filled by position, so the order must follow the members of SourceReaders.
SourceReaders programReaders() {
    return {Prepare_Delimited_Text,
            Write_Fixed_Schema_Ini,
            Open_Text_Source,
            Open_Excel_Source,
            Open_Access_Source,
            Open_Isam_Source,
            platform::readers::normalisedCopyPath};
}

} // namespace qo::import::buffer
