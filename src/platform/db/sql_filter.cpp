/*
 * Collects equality terms and renders them as one WHERE clause in two forms. The chained setters
 * go through add(), which stores the column as Dialect::plainName returns it and appends the term
 * to terms_. sql() and params() both walk terms_ in that order, so the nth placeholder belongs to
 * the nth value; a change to one must be matched in the other. displayText() walks the same terms
 * separately and writes the values as literals.
 */
#include "platform/db/sql_filter.h"

#include "platform/core/values.h"
#include "platform/db/dialect.h"

#include <QStringList>

namespace qo::platform::db {

namespace {

const QString Source = QStringLiteral("SqlFilter");

QString quotedLiteral(const QString& text) {
    QString doubled = text;
    // O'Neil becomes 'O''Neil', so the apostrophe does not end the literal early.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace

SqlFilter& SqlFilter::add(Kind kind, const QString& column, QVariant value) {
    terms_.append({kind, Dialect::plainName(column, Source), std::move(value)});
    return *this;
}

// A null QString is stored as an empty, non-null one, so the term compares with '' and not with
// NULL, which = matches in no row.
SqlFilter& SqlFilter::textEquals(const QString& column, const QString& value) {
    return add(Kind::Text, column, value.isNull() ? QStringLiteral("") : value);
}

SqlFilter& SqlFilter::dateEquals(const QString& column, const QDate& value) {
    return add(Kind::Date, column, value);
}

SqlFilter& SqlFilter::numberEquals(const QString& column, qint64 value) {
    return add(Kind::Number, column, value);
}

SqlFilter& SqlFilter::yearEquals(const QString& column, int year) {
    return add(Kind::Year, column, year);
}

SqlFilter& SqlFilter::monthEquals(const QString& column, int month) {
    return add(Kind::Month, column, month);
}

QString SqlFilter::sql() const {
    if (terms_.isEmpty())
        return {};
    QStringList parts;
    for (const Term& t : terms_) {
        switch (t.kind) {
        // The year and month terms compare a function of the column, not the column itself, with
        // the bound number.
        case Kind::Year:
            parts << QStringLiteral("qo_year(%1) = ?").arg(t.column);
            break;
        case Kind::Month:
            parts << QStringLiteral("qo_month(%1) = ?").arg(t.column);
            break;
        default:
            parts << t.column + QStringLiteral(" = ?");
        }
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QVariantList SqlFilter::params() const {
    QVariantList out;
    // Each term gives exactly one value, an invalid date included, because sql() has already
    // written a placeholder for it.
    for (const Term& t : terms_) {
        // A date that is none is bound as Null, which equals no row.
        if (t.kind == Kind::Date && !t.value.toDate().isValid())
            out << values::null(QMetaType::fromType<QDate>());
        else
            out << t.value;
    }
    return out;
}

QString SqlFilter::displayText() const {
    if (terms_.isEmpty())
        return {};
    QString out = QStringLiteral(" WHERE ");
    for (qsizetype i = 0; i < terms_.size(); ++i) {
        const Term& t = terms_[i];
        // The separator depends on the term before: year 2024 then month 7 on column D gives
        // DATEPART(yyyy, D)='2024'AND DATEPART(mm, D)='7'.
        if (i > 0)
            out += terms_[i - 1].kind == Kind::Year ? QStringLiteral("AND ") : QStringLiteral(" AND ");
        const QString bracketed = QLatin1Char('[') + t.column + QStringLiteral("]=");
        switch (t.kind) {
        case Kind::Text:
            out += bracketed + quotedLiteral(t.value.toString());
            break;
        case Kind::Date: {
            const QDate d = t.value.toDate();
            out += d.isValid() ? bracketed + QStringLiteral(" CONVERT(DATETIME,'%1',120)")
                                                 .arg(d.toString(QStringLiteral("yyyy-MM-dd")))
                               : bracketed + QStringLiteral("''");
            break;
        }
        case Kind::Number:
            out += bracketed + QString::number(t.value.toLongLong());
            break;
        case Kind::Year:
            out += QStringLiteral("DATEPART(yyyy, %1)='%2'").arg(t.column).arg(t.value.toInt());
            break;
        case Kind::Month:
            out += QStringLiteral("DATEPART(mm, %1)='%2'").arg(t.column).arg(t.value.toInt());
            break;
        }
    }
    return out;
}

} // namespace qo::platform::db
