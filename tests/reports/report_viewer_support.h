#pragma once

// A report catalogue of the test's own: Return_Report and Return_Report_SUB answer from rows the test
// writes, and data procedures of its own give the rows, on the fixture's databases through a registry of
// the test's own whose calls a spy records.
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"

#include <QHash>
#include <QVariantList>

namespace qo::test {

// One catalogue row as Return_Report gives it, by column position.
struct CatalogueEntry {
    qint32 id = 0;
    QString reportName;
    QVariant fileFlag = 1;
    QVariant path;
    QString procedure;
    QVariant parameterCount = 0;
    QVariant connection = 0; // 0 the company database
    QVariant orientation = 1;
    QVariant paper = 9;
    QVariant title;
    bool hasSubReports = false;
};

// One row of Return_Report_SUB.
struct SubReportEntry {
    QString reportName;
    QString procedure;
    QVariant parameterCount = 0;
    QVariant connection = 0;
    QString location;
    QString host;
    QString link;
};

class ReportCatalogueFixture : public DbFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void addReport(const CatalogueEntry& entry) { catalogue_.insert(entry.id, entry); }
    void addSubReport(qint32 id, const SubReportEntry& entry) { subReports_[id].append(entry); }
    // A data procedure with `inputs` text parameters that gives `rows` and notes, in the spy's calls, the
    // database it ran on ("company" or "common") as its return value.
    void addDataProcedure(const QString& name, int inputs,
                          std::function<std::shared_ptr<platform::db::Recordset>()> rows);
    // A data procedure that raises.
    void addFailingProcedure(const QString& name, int inputs);

    platform::db::ProcedureSpy& spy() { return *spy_; }
    QStringList calledNames() const;
    platform::db::Connection& company() { return *core::shared().Company_Connection; }

    // Rows with the given text columns and rows of values.
    static std::shared_ptr<platform::db::Recordset> rows(const QStringList& columns,
                                                         const QList<QVariantList>& values);

private:
    std::shared_ptr<platform::db::ProcedureRegistry> registry_;
    std::unique_ptr<platform::db::ProcedureSpy> spy_;
    QHash<qint32, CatalogueEntry> catalogue_;
    QHash<qint32, QList<SubReportEntry>> subReports_;
};

} // namespace qo::test
