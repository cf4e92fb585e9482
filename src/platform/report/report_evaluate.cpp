/*
 * Walks a parsed expression tree recursively to its value for one row, and holds the helpers that
 * show a value and compare link values. The context passes down unchanged, except that a sum puts
 * each of its rows in turn in place of the current one.
 */
#include "platform/report/report_evaluate.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"

namespace qo::platform::report {

namespace {

QVariant columnValue(const Expression& e, const EvalContext& c) {
    if (!c.data)
        return values::null();
    // Without a current row the name is still looked up, so an unknown column raises even when the
    // data is empty.
    if (c.row < 0) {
        if (c.data->fieldIndex(e.name) < 0)
            throw Error(err::UnknownField,
                        err::standardText(err::UnknownField) + QStringLiteral(" (") + e.name + u')',
                        QStringLiteral("Report"));
        return values::null();
    }
    return c.data->rowAt(c.row).value(e.name);
}

QVariant sum(const Expression& e, const EvalContext& c) {
    Decimal total;
    if (c.sumRows) {
        // Only the row differs in the copy, so the argument can be any expression: values 10, Null
        // and 2.5 give 12.5.
        EvalContext each = c;
        for (qsizetype row : *c.sumRows) {
            each.row = row;
            const QVariant v = evaluate(*e.args.front(), each);
            if (values::isEmptyOrNull(v))
                continue;
            const auto d = Decimal::fromVariant(v);
            if (!d)
                throw Error::standard(err::TypeMismatch, QStringLiteral("Report"));
            total += *d;
        }
    }
    return total.toVariant();
}

} // namespace

QVariant evaluate(const Expression& e, const EvalContext& c) {
    switch (e.kind) {
    case Expression::Kind::Column:
        return columnValue(e, c);
    case Expression::Kind::Literal:
        return e.value;
    case Expression::Kind::Concat: {
        QString out;
        for (const auto& a : e.args)
            out += numbers::vbStr(evaluate(*a, c), c.locale);
        return out;
    }
    case Expression::Kind::Format:
        return numbers::vbFormat(evaluate(*e.args.at(0), c),
                                 numbers::vbStr(evaluate(*e.args.at(1), c), c.locale), c.locale);
    case Expression::Kind::Sum:
        return sum(e, c);
    case Expression::Kind::Page:
        return c.page;
    case Expression::Kind::Pages:
        return c.pages;
    }
    return {};
}

QString showValue(const QVariant& value, const QString& format, const QLocale& locale) {
    return format.isEmpty() ? numbers::vbStr(value, locale) : numbers::vbFormat(value, format, locale);
}

bool linkMatches(const QVariant& subValue, const QVariant& mainValue, const QLocale& locale) {
    // An empty side never matches, not even another empty one, so rows with a Null key stay out of
    // a linked sub-report.
    if (values::isEmptyOrNull(subValue) || values::isEmptyOrNull(mainValue))
        return false;
    if (values::sameValue(subValue, mainValue))
        return true;
    // Lets keys of different types meet, such as the number 7 and the text "7".
    return numbers::vbStr(subValue, locale) == numbers::vbStr(mainValue, locale);
}

} // namespace qo::platform::report
