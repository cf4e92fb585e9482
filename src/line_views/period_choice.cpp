/*
 * Describes the two month pickers and turns the chosen year and month into a filter and a caption
 * for the view window. The date column named in the kind drives the filter, while the caption is
 * built from the same texts without checking them.
 */
#include "line_views/period_choice.h"

#include "core/value_tests.h"
#include "platform/core/error.h"

namespace qo::line_views {

namespace {

int wholeNumber(const QString& text, const char* what) {
    bool ok = false;
    // Surrounding spaces are accepted, so " 7 " gives 7, while an empty text or "7a" raises with
    // the field's name.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error::standard(err::TypeMismatch, QLatin1String(what));
    return number;
}

} // namespace

const PeriodPickerKind& Purchase_Period_Picker() {
    static const PeriodPickerKind kind{
        "Frm_Selectie_Intrari", "Intrari_Antet",
        "Document_Intern_Data", "    *) Luna si anul se refera la Data Receptiei",
        "Frm_Intrari_Toate",    "Intrari din perioada: "};
    return kind;
}

const PeriodPickerKind& Export_Period_Picker() {
    static const PeriodPickerKind kind{
        "Frm_Selectie_FactExp", "Factura_Export_Antet",
        "Data_Livrarii",        "    *) Luna si anul se refera la Data Livrarii",
        "Frm_Fact_Exp_Toate",   "Facturi export din perioada: "};
    return kind;
}

platform::db::SqlFilter Period_Filter_Of(const PeriodPickerKind& kind, const QString& choice,
                                         const QString& anul, const QString& luna) {
    platform::db::SqlFilter filter;
    // Tested before the year and month are parsed, so leftover text in them cannot raise when all
    // periods are wanted.
    if (core::Is_Blank(choice))
        return filter;
    const QString column = QLatin1String(kind.dateColumn);
    filter.yearEquals(column, wholeNumber(anul, "Anul"));
    filter.monthEquals(column, wholeNumber(luna, "Luna"));
    return filter;
}

QString Period_View_Caption(const PeriodPickerKind& kind, const QString& anul, const QString& luna) {
    return QLatin1String(kind.captionPrefix) + luna + QStringLiteral(" - ") + anul;
}

} // namespace qo::line_views
