#pragma once

// The windows of the import side over a fresh company: the session a login leaves, the column-list
// procedure, the structure editor's list files copied from the built share folder, and structures made
// by the test.
#include "support/session_fixture.h"
#include "support/window_wait.h"

#include "core/shared_state.h"
#include "import/import_forms.h"
#include "platform/core/paths.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "server/report_procedures.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace qo::test {

class ImportWindows : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        openSession();
        server::registerReportProcedures(*procedures_);
        core::shared().Company_Connection->setProcedures(procedures_);
        const QString lists = platform::paths::progPath(QStringLiteral("System/ComboBox"));
        QDir().mkpath(lists);
        const QDir shipped(QStringLiteral(QO_SHARE_PATH "/System/ComboBox"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), lists + QLatin1Char('/') + name);
        import::registerImportForms();
    }
    void TearDown() override {
        discardWindows();
        SessionFixture::TearDown();
    }

    // A structure with the given header values and, for each destination column, one column row.
    void addStructure(const QString& name, const QString& destination, const QString& kind,
                      const QStringList& destinationColumns = {}) {
        company().execute(
            QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, "
                           "Structura, Extensie_Fisier) VALUES (?, ?, ?, 'DELIMITATA', 'csv')"),
            {name, destination, kind});
        int column = 0;
        for (const QString& d : destinationColumns)
            company().execute(
                QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, "
                               "Tabel_Destinatie, Dest_ColumnName) VALUES (?, ?, 'Intrari_Antet', ?)"),
                {name, ++column, d});
    }

    int count(const QString& sql, const QVariantList& params = {}) {
        return company().query(sql, params)->value(0).toInt();
    }

    std::shared_ptr<platform::db::ProcedureRegistry> procedures_ =
        std::make_shared<platform::db::ProcedureRegistry>();
};

} // namespace qo::test
