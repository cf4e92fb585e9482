#include "exports/export_forms.h"

namespace qo::exports {

void registerExportForms() {}

} // namespace qo::exports
