#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

namespace qo::platform::report {

// A parsed field expression. The language is closed: `[Name]` (a data column), "text" literals with ""
// for a quote, number literals, `&` joining texts, `Format(x, "pattern")`, `Sum(x)`, `Page`, `Pages`,
// and parentheses. Names of functions and of Page/Pages ignore case.
struct Expression {
    enum class Kind { Column, Literal, Concat, Format, Sum, Page, Pages };

    Kind kind = Kind::Literal;
    QString name;   // the column of a Column
    QVariant value; // the value of a Literal
    std::vector<std::unique_ptr<Expression>> args;

    // Does the expression, or any part of it, have this kind?
    bool uses(Kind k) const;
};

// One condition of a sub-report link: the sub-report's column equals the value over the main row.
struct LinkCondition {
    QString column;
    std::unique_ptr<Expression> value;
};

// Parses an expression (the text after the leading "="). A text the language does not know raises
// InvalidDefinition naming what is wrong, without file or line (the caller adds them).
std::unique_ptr<Expression> parseExpression(QStringView text);

// Parses a sub-report link: `column = expression`, joined by AND (ignoring case); "" links nothing.
std::vector<LinkCondition> parseLink(QStringView text);

} // namespace qo::platform::report
