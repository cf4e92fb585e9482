#pragma once

#include "platform/db/sql_filter.h"

#include <QString>

namespace qo::line_views {

// What tells the purchase and the export month pickers apart: the documents' table and date column the
// months come from, the note under the title, the view window OK opens and its caption's prefix.
struct PeriodPickerKind {
    const char* window;
    const char* table;
    const char* dateColumn;
    const char* note;
    const char* viewWindow;
    const char* captionPrefix;
};

const PeriodPickerKind& Purchase_Period_Picker();
const PeriodPickerKind& Export_Period_Picker();

// The period filter of a chosen year and month over the kind's date column; an empty filter when the
// choice is blank (every period). Raises when the year or the month is not a whole number.
platform::db::SqlFilter Period_Filter_Of(const PeriodPickerKind& kind, const QString& choice,
                                         const QString& anul, const QString& luna);

// The view's caption: the prefix, the month, " - ", the year ("Intrari din perioada: 7 - 2024").
QString Period_View_Caption(const PeriodPickerKind& kind, const QString& anul, const QString& luna);

} // namespace qo::line_views
