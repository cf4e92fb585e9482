#include "intrastat/intrastat_forms.h"

namespace qo::intrastat {

void registerIntrastatForms() {}

} // namespace qo::intrastat
