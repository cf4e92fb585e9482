/*
 * Builds in-memory recordsets and serves them through procedures registered in one registry that
 * the common and the company connection share. SetUp registers the two catalogue procedures, which
 * look up the test's entries when they are called, so a test may add reports and data procedures
 * after SetUp and before it opens a viewer. Data procedures also return which database they ran
 * on, so a test can check the connection through the recorded calls. The spy refers to the
 * registry and has to be created after it and destroyed before it.
 */
#include "report_viewer_support.h"

#include "platform/db/field.h"

namespace qo::test {

namespace db = platform::db;

namespace {

db::FieldInfo field(const QString& name, int type = db::ado::VarChar) {
    db::FieldInfo f;
    f.name = name;
    f.adoType = type;
    f.definedSize = type == db::ado::VarChar ? 255 : 0;
    return f;
}

// Names the parameters @p1, @p2 and so on, all text inputs. A count of 0 gives a procedure that
// takes none.
db::ProcedureSignature inputs(int count) {
    db::ProcedureSignature signature;
    for (int i = 1; i <= count; ++i)
        signature.parameters.append(
            {QStringLiteral("@p%1").arg(i), db::ado::VarChar, db::ParameterDirection::In, 255});
    return signature;
}

// The database a body runs on: only the company database has Furnizori.
QString databaseOf(db::ProcedureContext& ctx) {
    // The query serves only as a probe: its count is dropped, and an exception from it is read as
    // being on the common database. A company database without that table would be reported as
    // common.
    try {
        ctx.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Furnizori"));
        return QStringLiteral("company");
    } catch (const std::exception&) {
        return QStringLiteral("common");
    }
}

} // namespace

std::shared_ptr<db::Recordset> ReportCatalogueFixture::rows(const QStringList& columns,
                                                            const QList<QVariantList>& values) {
    QList<db::FieldInfo> fields;
    for (const QString& c : columns)
        fields.append(field(c));
    // A column whose first value is a date or a number takes that type.
    if (!values.isEmpty()) {
        // Only the first row decides the types, so a null there leaves the column as text even if
        // later rows hold numbers. The double bound lets the first row be shorter than the column
        // list.
        for (int i = 0; i < columns.size() && i < values.first().size(); ++i) {
            const QVariant& v = values.first().at(i);
            if (v.typeId() == QMetaType::QDate)
                fields[i].adoType = db::ado::Date;
            else if (v.typeId() == QMetaType::Int)
                fields[i].adoType = db::ado::Integer;
        }
    }
    db::RecordsetBuilder builder(fields);
    for (const QVariantList& row : values) {
        for (const QVariant& v : row)
            builder.appendValue(v);
        builder.endRow();
    }
    return builder.finish();
}

void ReportCatalogueFixture::SetUp() {
    DbFixture::SetUp();
    // Clears what an earlier test left in the shared state before the connections are set;
    // resetting later would drop them again.
    core::resetShared();
    createDatabases();
    registry_ = std::make_shared<db::ProcedureRegistry>();
    auto& s = core::shared();
    s.Common_Connection = std::make_shared<db::Connection>(open(QLatin1String(db::CommonDatabase)));
    s.Company_Connection = std::make_shared<db::Connection>(open(QLatin1String(Company)));
    // Both connections get the same registry, so a procedure registered once can be called on
    // either, and one spy sees the calls of both.
    s.Common_Connection->setProcedures(registry_);
    s.Company_Connection->setProcedures(registry_);

    registry_->registerProcedure(
        QStringLiteral("Return_Report"), inputs(1), [this](db::ProcedureContext& ctx) {
            const QStringList columns{QStringLiteral("REP_ID"),
                                      QStringLiteral("REP_NAME"),
                                      QStringLiteral("REP_DESC"),
                                      QStringLiteral("XML_FLAG"),
                                      QStringLiteral("XML_PATH"),
                                      QStringLiteral("REP_TIP"),
                                      QStringLiteral("PROC_NAME"),
                                      QStringLiteral("NR_PARAMETRI"),
                                      QStringLiteral("C8"),
                                      QStringLiteral("C9"),
                                      QStringLiteral("CONEXIUNE"),
                                      QStringLiteral("Orientare"),
                                      QStringLiteral("Format_Hartie"),
                                      QStringLiteral("TITLU"),
                                      QStringLiteral("Exista_SUB_Reports")};
            QList<QVariantList> found;
            // An id the test did not add gives a recordset with the columns and no rows, not an
            // error.
            const auto it = catalogue_.constFind(ctx.in(1).toInt());
            if (it != catalogue_.constEnd()) {
                const CatalogueEntry& e = *it;
                // The values match the columns above by position alone, so a change to one list
                // needs the same change in the other. Empty variants fill the columns the entry
                // has no value for.
                found.append({e.id, e.reportName, QVariant(), e.fileFlag, e.path, QVariant(), e.procedure,
                              e.parameterCount, QVariant(), QVariant(), e.connection, e.orientation, e.paper,
                              e.title, e.hasSubReports ? 1 : 0});
            }
            ctx.setResult(rows(columns, found));
        });
    registry_->registerProcedure(
        QStringLiteral("Return_Report_SUB"), inputs(1), [this](db::ProcedureContext& ctx) {
            const QStringList columns{
                QStringLiteral("REP_ID"),      QStringLiteral("SUB_ID"),    QStringLiteral("SUB_REP_NAME"),
                QStringLiteral("C3"),          QStringLiteral("C4"),        QStringLiteral("C5"),
                QStringLiteral("C6"),          QStringLiteral("PROC_NAME"), QStringLiteral("NR_PARAMETRI"),
                QStringLiteral("C9"),          QStringLiteral("C10"),       QStringLiteral("CONEXIUNE"),
                QStringLiteral("SUB_LOCATIE"), QStringLiteral("SUB_NAME"),  QStringLiteral("Link_TEXT")};
            QList<QVariantList> found;
            // Sub-reports are numbered from 1 in the order the test added them; a report without
            // any gives no rows.
            int n = 0;
            for (const SubReportEntry& e : subReports_.value(ctx.in(1).toInt()))
                found.append({ctx.in(1).toInt(), ++n, e.reportName, QVariant(), QVariant(), QVariant(),
                              QVariant(), e.procedure, e.parameterCount, QVariant(), QVariant(), e.connection,
                              e.location, e.host, e.link});
            ctx.setResult(rows(columns, found));
        });
    spy_ = std::make_unique<db::ProcedureSpy>(*registry_);
}

void ReportCatalogueFixture::TearDown() {
    // The spy holds a reference to the registry and goes first. The shared connections are dropped
    // next, while the base fixture still has its databases.
    spy_.reset();
    core::resetShared();
    registry_.reset();
    DbFixture::TearDown();
}

void ReportCatalogueFixture::addDataProcedure(const QString& name, int count,
                                              std::function<std::shared_ptr<db::Recordset>()> result) {
    // The callback is captured by value because it is run long after this method returns. It runs
    // once per call, so each call can get a recordset of its own.
    registry_->registerProcedure(name, inputs(count), [result](db::ProcedureContext& ctx) {
        ctx.setReturnValue(databaseOf(ctx));
        ctx.setResult(result());
    });
}

void ReportCatalogueFixture::addFailingProcedure(const QString& name, int count) {
    registry_->registerProcedure(name, inputs(count), [](db::ProcedureContext& ctx) {
        ctx.fail(QStringLiteral("Nu pot citi datele."));
    });
}

// Names come in call order with repeats kept, so a test can compare the whole sequence.
QStringList ReportCatalogueFixture::calledNames() const {
    QStringList names;
    for (const db::ProcedureCall& call : spy_->calls())
        names << call.name;
    return names;
}

} // namespace qo::test
