// The demonstration company as it ships: its February 2024, taken over in both flows, passes the
// program's own verification and gives both declaration files. Read from the built images, on the
// engine of the run.
#include "intrastat/declaration_file_writer.h"
#include "intrastat/declaration_month.h"
#include "intrastat/declaration_months.h"

#include "declaration_xml_support.h"
#include "platform/core/paths.h"
#include "platform/db/command.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "server/intrastat_procedures.h"
#include "server/intrastat_verify_procedure.h"
#include "support/db_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qo::intrastat {
namespace {

using platform::db::Connection;

// The name serves twice: as the database attached on the server and, with "_Data.mdf" behind it,
// as the image file it is attached from.
constexpr const char* DemoDatabase = "QO_Demo";
// Both the key of the INTRASTAT lines and the look-up of the company row in Firme use this code,
// so the shipped data must hold it in both places.
const QString DemoFiscalCode = QStringLiteral("RO99999999");

class DemoMonth : public qo::test::DbFixture {
protected:
    // The base set-up runs first, then both images are attached, and only then are the connections
    // opened, since a database must be on the server before it can be opened by name.
    void SetUp() override {
        DbFixture::SetUp();
        const QString images = QStringLiteral(QO_SHARE_PATH "/Database/");
        auto s = server();
        s.attach(QLatin1String(platform::db::CommonDatabase),
                 images + QStringLiteral("Rizor_Udirorore_Data.mdf"));
        s.attach(QLatin1String(DemoDatabase),
                 images + QLatin1String(DemoDatabase) + QStringLiteral("_Data.mdf"));
        company_ = open(QLatin1String(DemoDatabase));
        common_ = open(QLatin1String(platform::db::CommonDatabase));
        // The registry is handed over still empty; the two registrations below fill the same
        // shared object. Only company_ gets it, so the declaration procedures must be run through
        // that connection.
        company_.setProcedures(registry_);
        server::registerIntrastatProcedures(*registry_);
        server::registerIntrastatVerifyProcedure(*registry_);
    }

    // The month's lines, and those the verification flagged.
    std::pair<qint64, qint64> lines(const DeclarationMonth& month) {
        // One condition and one key serve both counts, so the flagged lines are a subset of all
        // the lines. The values are bound by position and must keep the order of the question
        // marks.
        const QString where =
            QStringLiteral(" FROM INTRASTAT WHERE TIP = ? AND Cod_Fiscal = ? AND Anul = ? AND "
                           "Luna = ?");
        const QVariantList key{month.tip, month.codFiscal, month.anul, month.luna};
        return {
            company_.scalar(QStringLiteral("SELECT COUNT(*)") + where, key).toLongLong(),
            company_
                .scalar(QStringLiteral("SELECT COUNT(*)") + where + QStringLiteral(" AND Probleme = 1"), key)
                .toLongLong()};
    }

    // The flagged lines named by code and unit, for a failure's message.
    std::string flagged(const DeclarationMonth& month) {
        // Each flagged line adds code, unit and quantity, parted by slashes and closed by a space:
        // code 01012100 with unit NO and quantity 5 gives "01012100/NO/5 ". With nothing flagged
        // the text is empty.
        std::string out;
        auto rs = company_.query(
            QStringLiteral(
                "SELECT Cod_NC, Cod_UMS, Val_UMS FROM INTRASTAT WHERE TIP = ? AND Cod_Fiscal = ? AND "
                "Anul = ? AND Luna = ? AND Probleme = 1"),
            {month.tip, month.codFiscal, month.anul, month.luna});
        for (; !rs->eof(); rs->moveNext())
            out += QString(rs->value(0).toString() + QLatin1Char('/') + rs->value(1).toString() +
                           QLatin1Char('/') + rs->value(2).toString() + QLatin1Char(' '))
                       .toStdString();
        return out;
    }

    void verify(const DeclarationMonth& month) {
        Run_Month_Procedure(company_, QStringLiteral("Intrastat_Verifica"), month);
    }

    // The job "Fisier XML" gives the writer for the month: the editor's boxes as the company row of the
    // demonstration company fills them.
    DeclarationFileJob job(const DeclarationMonth& month, const QString& saveFolder) {
        auto firm = common_.query(
            QStringLiteral("SELECT Nume_Firma, Persoana_Intrastat, Functie_1, Tel_Firma, Email_Firma, "
                           "ValoareStatistica FROM Firme WHERE Cod_Fiscal = ?"),
            {month.codFiscal});
        DeclarationFileJob j;
        // Without a company row the job goes back with its defaults, lacking even the month, the
        // folder and the connections.
        if (firm->eof())
            return j;
        DeclarationHeader& h = j.header;
        h.tip = month.tip;
        h.kind = QStringLiteral("N-Noua");
        h.anul = month.anul;
        h.luna = month.luna;
        h.codFiscal = month.codFiscal;
        h.numeCompanie = firm->value(0).toString();
        const QString person = firm->value(1).toString();
        // The name is cut at its first space: "Ana Maria Pop" gives the first name "Ana" and the
        // last name "Maria Pop". A single word leaves the last name empty.
        h.firstName = person.section(QLatin1Char(' '), 0, 0);
        h.lastName = person.section(QLatin1Char(' '), 1);
        h.position = firm->value(2).toString();
        h.phone = firm->value(3).toString();
        h.email = firm->value(4).toString();
        h.statisticalValue = firm->value(5).toInt() != 0;
        j.month = month.filter();
        j.saveFolder = saveFolder;
        j.company = company_;
        j.common = common_;
        return j;
    }

    std::shared_ptr<platform::db::ProcedureRegistry> registry_ =
        std::make_shared<platform::db::ProcedureRegistry>();
    Connection company_, common_;
};

TEST_F(DemoMonth, February2024VerifiesCleanInBothFlowsAndBothFilesAreWritten) {
    const QString saveFolder = programFolder() + QStringLiteral("/Declaratii/");
    // The folder is made before the loop because the declaration's second copy is read back from
    // it in both passes.
    ASSERT_TRUE(QDir().mkpath(saveFolder));
    for (const char* flow : {"I", "O"}) {
        SCOPED_TRACE(flow);
        const DeclarationMonth month{QLatin1String(flow), DemoFiscalCode, QStringLiteral("2024"),
                                     QStringLiteral("2")};
        // The order matters: the take-over brings in the lines, the verification marks them, and
        // only then do the counts mean anything.
        Take_Over_Month(company_, month);
        verify(month);
        const auto [all, withProblems] = lines(month);
        // Guards the next check, which a month without lines would pass with zero problems.
        EXPECT_GT(all, 0);
        EXPECT_EQ(withProblems, 0) << flagged(month);

        // The recorder lives through both passes, and the last check compares its whole list of
        // texts, so the message of the first flow must be gone before the second file is written.
        dialogs().clear();
        DeclarationFileJob j = job(month, saveFolder);
        const DeclarationFileOutcome outcome = writeDeclarationFile(j);
        // Stops the test here, because the paths below are built from the file name in the
        // outcome.
        ASSERT_TRUE(outcome.written) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        QFile programCopy(
            platform::paths::progPath(QStringLiteral("System/IntrastatSave/") + outcome.fileName));
        QFile sentCopy(saveFolder + outcome.fileName);
        ASSERT_TRUE(programCopy.open(QIODevice::ReadOnly));
        ASSERT_TRUE(sentCopy.open(QIODevice::ReadOnly))
            << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        const QByteArray bytes = sentCopy.readAll();
        // The copy in the program's own folder must equal the one in the save folder byte for
        // byte, so the checks that follow need to read only one of them.
        EXPECT_EQ(programCopy.readAll(), bytes);
        EXPECT_EQ(test::declarationSchemaErrors(bytes), QString());
        // One item element is expected per line of the month. The opening bracket and the space
        // behind the name keep closing tags and longer element names out of the count.
        EXPECT_EQ(bytes.count(flow == QLatin1String("I") ? "<InsArrivalItem " : "<InsDispatchItem "), all);
        EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("A fost generat fisierul \r\n") + saveFolder +
                                                 outcome.fileName});
    }
}

} // namespace
} // namespace qo::intrastat
