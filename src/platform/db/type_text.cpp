/*
 * Splits a declared type into its words and up to two numbers, then looks the words up in a fixed
 * chain of names to fill in the field. Case does not matter, and a declaration that does not match
 * ends as long text like an unknown word.
 */
#include "platform/db/type_text.h"

#include <QRegularExpression>

namespace qo::platform::db {

void applyDeclaredType(const QString& declaredType, FieldInfo& field) {
    // "NUMERIC(18,2)" gives NUMERIC, 18 and 2; "double precision" gives both words and no numbers.
    // The pattern is compiled once and shared by later calls.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z]+(?:\s+[A-Za-z]+)*)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?)"));
    const auto m = re.match(declaredType);
    const QString word = m.captured(1).toUpper();
    // A missing number reads as 0, which the branches below take as not given.
    const int n = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    field.definedSize = 0;
    field.precision = 0;
    field.scale = 0;
    // Precision and scale default to 0, so types without them need only a size.
    auto set = [&](int ado, int size, int precision = 0, int scale = 0) {
        field.adoType = ado;
        field.definedSize = size;
        field.precision = precision;
        field.scale = scale;
    };
    // The whole name has to match, so the order of the tests does not matter. Without numbers
    // NUMERIC gets precision 18 and scale 0, CHAR a size of 1 and VARCHAR a size of 0.
    // NUMERIC(10,2) gets size 19, precision 10 and scale 2.
    if (word == QLatin1String("SMALLINT") || word == QLatin1String("INT2"))
        set(ado::SmallInt, 2, 5);
    else if (word == QLatin1String("INTEGER") || word == QLatin1String("INT") ||
             word == QLatin1String("INT4"))
        set(ado::Integer, 4, 10);
    else if (word == QLatin1String("BIGINT") || word == QLatin1String("INT8"))
        set(ado::BigInt, 8, 19);
    else if (word == QLatin1String("TINYINT"))
        set(ado::TinyInt, 1, 3);
    else if (word == QLatin1String("FLAG") || word == QLatin1String("BIT") ||
             word == QLatin1String("BOOLEAN"))
        set(ado::Boolean, 2);
    else if (word == QLatin1String("REAL") || word == QLatin1String("FLOAT4"))
        set(ado::Single, 4, 7);
    else if (word == QLatin1String("FLOAT") || word == QLatin1String("DOUBLE") ||
             word == QLatin1String("DOUBLE PRECISION") || word == QLatin1String("FLOAT8"))
        set(ado::Double, 8, 15);
    else if (word == QLatin1String("MONEY"))
        set(ado::Currency, 8, 19, 4);
    else if (word == QLatin1String("NUMERIC") || word == QLatin1String("DECIMAL"))
        set(ado::Numeric, 19, n > 0 ? n : 18, s);
    else if (word == QLatin1String("VARCHAR") || word == QLatin1String("CODE") ||
             word == QLatin1String("CHARACTER VARYING"))
        set(ado::VarChar, n);
    else if (word == QLatin1String("NVARCHAR"))
        set(ado::VarWChar, n);
    else if (word == QLatin1String("CHAR") || word == QLatin1String("CHARACTER"))
        set(ado::Char, n > 0 ? n : 1);
    else if (word == QLatin1String("NCHAR"))
        set(ado::WChar, n > 0 ? n : 1);
    else if (word == QLatin1String("NTEXT"))
        set(ado::LongVarWChar, 1073741823);
    else if (word == QLatin1String("DATE") || word == QLatin1String("DATETIME") ||
             word == QLatin1String("TIMESTAMP"))
        set(ado::Date, 16);
    else if (word == QLatin1String("BLOB") || word == QLatin1String("BYTEA") ||
             word == QLatin1String("IMAGE"))
        set(ado::LongVarBinary, 2147483647);
    else
        set(ado::LongVarChar, 2147483647);
}

} // namespace qo::platform::db
