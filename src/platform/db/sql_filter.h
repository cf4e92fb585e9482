#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace qo::platform::db {

// A WHERE clause held as its terms, all joined by AND: the document and period filters the windows
// hand each other. What runs is the bound form, sql() with params(); values never enter the text.
// displayText() writes the same clause as the documents and messages of the program show it, with
// the values as literals, for display and tests only: it is never executed.
class SqlFilter {
public:
    bool isEmpty() const { return terms_.isEmpty(); }
    qsizetype termCount() const { return terms_.size(); }

    // The column equals the text. Shown as [column]='value', apostrophes doubled.
    SqlFilter& textEquals(const QString& column, const QString& value);
    // The column equals the day. Shown as [column]= CONVERT(DATETIME,'yyyy-mm-dd',120); an invalid
    // date matches no row and shows as [column]=''.
    SqlFilter& dateEquals(const QString& column, const QDate& value);
    // The column equals the whole number. Shown as [column]=value.
    SqlFilter& numberEquals(const QString& column, qint64 value);
    // The year or the month (1 to 12) of the date column equals the number. Shown as
    // DATEPART(yyyy, column)='2024' and DATEPART(mm, column)='7'; the AND after a year follows its
    // closing quote without a blank, as the period pickers write it.
    SqlFilter& yearEquals(const QString& column, int year);
    SqlFilter& monthEquals(const QString& column, int month);

    // " WHERE a = ? AND b = ?", or "" for an empty filter: it goes straight after the FROM part of a
    // SELECT, before any ORDER BY. Portable to both engines.
    QString sql() const;
    // The values of the placeholders of sql(), in order.
    QVariantList params() const;
    // The clause with its values as literals: " WHERE [Document_Numar]='F1' AND ...", or "".
    QString displayText() const;

    bool operator==(const SqlFilter& other) const { return terms_ == other.terms_; }

private:
    enum class Kind { Text, Date, Number, Year, Month };
    struct Term {
        Kind kind;
        QString column;
        QVariant value;
        bool operator==(const Term& other) const {
            return kind == other.kind && column == other.column && value == other.value;
        }
    };
    SqlFilter& add(Kind kind, const QString& column, QVariant value);

    QList<Term> terms_;
};

} // namespace qo::platform::db
