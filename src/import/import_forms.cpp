#include "import/import_forms.h"

namespace qo::import {

void registerImportForms() {}

} // namespace qo::import
