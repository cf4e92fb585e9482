#pragma once

#include "platform/db/sql_filter.h"

#include <QString>

namespace qo::intrastat {

// One declaration month: the key of its lines in INTRASTAT, as the windows hold it (all text: the
// flow letter "I" or "O", the company's fiscal code, the year and the month as written by the opener).
struct DeclarationMonth {
    QString tip;
    QString codFiscal;
    QString anul;
    QString luna;

    // The month's lines: TIP, Cod_Fiscal, Anul and Luna equal to the four texts, values bound.
    platform::db::SqlFilter filter() const;
};

} // namespace qo::intrastat
