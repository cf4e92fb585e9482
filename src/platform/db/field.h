#pragma once

#include <QString>

namespace qo::platform::db {

// ADO type codes reported for fields (DecimalType is adDecimal: Decimal names the number class).
namespace ado {
constexpr int SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Boolean = 11, DecimalType = 14,
              TinyInt = 17, BigInt = 20, Numeric = 131, Char = 129, WChar = 130, VarChar = 200,
              LongVarChar = 201, VarWChar = 202, LongVarWChar = 203, Date = 135, LongVarBinary = 205;
}

// What a recordset knows of one of its fields: the column catalogue's entry where there is one,
// else what the driver reports.
struct FieldInfo {
    QString name; // the catalogue's spelling
    int adoType = ado::VarChar;
    int definedSize = 0; // characters for text, bytes otherwise
    int precision = 0;
    int scale = 0;
    QString baseTable; // "" for expressions
    QString baseColumn;
    bool isKey = false;
};

} // namespace qo::platform::db
