#pragma once

#include "platform/db/decimalcell.h"
#include "platform/db/recordset.h"

#include <QStringList>

namespace qo::test {

using platform::db::FieldInfo;
using platform::db::Recordset;
using platform::db::RecordsetBuilder;
namespace ado = platform::db::ado;

inline FieldInfo fieldOf(const char* name, int adoType, int size = 0, int precision = 0, int scale = 0) {
    FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.adoType = adoType;
    f.definedSize = size;
    f.precision = precision;
    f.scale = scale;
    f.baseTable = QStringLiteral("Articole");
    f.baseColumn = f.name;
    return f;
}

// Five rows with the awkward cases of find, filter and sort: an apostrophe, a Null in every column
// but the key, names equal but for case, a duplicate quantity and date.
inline std::shared_ptr<Recordset> fiveRows(int variant = 0) {
    RecordsetBuilder b({fieldOf("Id", ado::Integer), fieldOf("Nume", ado::VarChar, 50),
                        fieldOf("Cantitate", ado::Numeric, 0, 18, 2), fieldOf("Data", ado::Date),
                        fieldOf("Activ", ado::Boolean), fieldOf("Nota", ado::VarWChar, 100)});
    struct R {
        int id;
        const char* name; // nullptr = Null
        double qty;       // < 0 = Null
        const char* day;  // ISO text as SQLite keeps it; nullptr = Null
        int active;
        const char* note;
    };
    const R rows[] = {{1, "O'Brien", 10.5, "2024-03-15", 1, "a"},
                      {2, "alfa", -1, "2024-01-02", 0, nullptr},
                      {3, "Beta", 3.25, nullptr, 1, "50% off"},
                      {4, "ALFA", 7, "2023-12-31", 0, "x_y"},
                      {5, nullptr, 10.5, "2024-03-15", 1, "b"}};
    for (const R& r : rows) {
        b.appendInt(r.id + variant);
        r.name ? b.appendText(r.name, int(qstrlen(r.name))) : b.appendNull();
        r.qty < 0 ? b.appendNull() : b.appendDouble(r.qty);
        r.day ? b.appendText(r.day, int(qstrlen(r.day))) : b.appendNull();
        b.appendInt(r.active);
        r.note ? b.appendText(QString::fromUtf8(r.note)) : b.appendNull();
        b.endRow();
    }
    return b.finish();
}

// The key of every visible row, in order, from the current position on.
inline QList<int> idsFromHere(Recordset& rs) {
    QList<int> ids;
    for (; !rs.eof(); rs.moveNext())
        ids << rs.value(0).toInt();
    return ids;
}

inline QList<int> ids(Recordset& rs) {
    rs.moveFirst();
    return idsFromHere(rs);
}

inline double number(const QVariant& v) {
    return v.metaType() == platform::db::decimalMetaType() ? platform::db::decimalToDouble(v) : v.toDouble();
}

} // namespace qo::test
