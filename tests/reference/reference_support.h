#pragma once

// Shared set-up of the reference-data tests: a fresh server with the common and a company database,
// the two login connections in the shared state, the pick list and the search dialog registered, and
// small catalogued tables of the tests' own; an empty registry and shared state afterwards.
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "reference/reference_forms.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QTest>

namespace qo::test {

class ReferenceTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        reference::registerReferenceForms();
        openSession();
    }

    // A table on `connection` with its columns in the column catalogue: `columns` as
    // {name, declaration, ADO type, size, is key, precision, scale}, then its rows as literal value lists.
    struct Column {
        const char* name;
        const char* declaration;
        int adoType;
        int size;
        bool key = false;
        int precision = 0;
        int scale = 0;
    };
    static void createTable(platform::db::Connection& connection, const char* table,
                            const QList<Column>& columns, const QStringList& rows) {
        QStringList declarations;
        QStringList catalogue;
        int ordinal = 0;
        for (const Column& c : columns) {
            declarations << QLatin1String(c.name) + QLatin1Char(' ') + QLatin1String(c.declaration);
            catalogue << QStringLiteral("('%1','%2',%3,%4,%5,%6,%7,'%1','%2',%8)")
                             .arg(QLatin1String(table), QLatin1String(c.name))
                             .arg(++ordinal)
                             .arg(c.adoType)
                             .arg(c.size)
                             .arg(c.precision)
                             .arg(c.scale)
                             .arg(c.key ? 1 : 0);
        }
        QString script =
            QStringLiteral("CREATE TABLE %1 (%2);").arg(QLatin1String(table), declarations.join(u", "));
        script += QStringLiteral("INSERT INTO qo_columns (object_name, column_name, ordinal, ado_type, "
                                 "defined_size, precision, scale, base_table, base_column, is_key) VALUES ") +
                  catalogue.join(u", ") + QLatin1Char(';');
        for (const QString& row : rows)
            script += QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(QLatin1String(table), row);
        connection.executeScript(script);
    }

    // The values of one field of every row, in the recordset's order (Null as "<null>").
    static QStringList column(platform::db::Recordset& rs, int field) {
        QStringList out;
        for (qsizetype i = 0; i < rs.recordCount(); ++i) {
            const QVariant v = rs.rowAt(i).value(field);
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return out;
    }
};

} // namespace qo::test
