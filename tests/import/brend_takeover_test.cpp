// The take-over of a period from the customs-management program's databases by the server procedures:
// what lands, what a re-run leaves alone, and the sources and periods refused before anything is copied.
#include "brend_fixture.h"

#include "support/error_of.h"
#include "support/foreign_database.h"

#include "platform/db/recordset.h"
#include "server/import_procedures.h"

#include <QFileInfo>

using namespace qo;
using namespace qo::server;

namespace {

const QString Alfa = QStringLiteral("Brend_Alfa");
// The procedures receive the period as day.month.year text, while the tables are filled with
// year-month-day dates.
const QString March1 = QStringLiteral("01.03.2024");
const QString March31 = QStringLiteral("31.03.2024");

class BrendTakeOver : public test::BrendFixture {
protected:
    // The full purchase sequence, in the order it needs: documents, then their lines, then the
    // completion of values and of units, which work on rows already copied. The completion steps
    // get only the period, so they do not depend on the source.
    void purchases(const QString& source = Alfa) {
        call(QLatin1String(brend::IntrariPreluare), copyParameters(source, March1, March31));
        call(QLatin1String(brend::IntrariPreluareContinut), copyParameters(source, March1, March31));
        call(QLatin1String(brend::IntrariSetareUe), {March1, March31});
        call(QLatin1String(brend::HsSuplPreluateIn), {March1, March31});
    }
    // The column name is put into the text because SQL cannot bind a name; the number and position
    // are bound. A null comes back as an empty string, so this helper cannot tell null from blank.
    QString lineValue(const char* column, const char* number, int position) {
        return company
            .scalar(QStringLiteral("SELECT %1 FROM Intrari_Continut WHERE Document_Numar = ? AND "
                                   "Document_Pozitia = ?")
                        .arg(QLatin1String(column)),
                    {QLatin1String(number), position})
            .toString();
    }
};

TEST_F(BrendTakeOver, PurchasesOfTheMonthLandCompletedAndARerunKeepsWhatTheUserCorrected) {
    // Taken before the first run and compared after the last one, to show that the source file is
    // never written to.
    const QByteArray source = test::foreignFileBytes(serverName(), Alfa);
    purchases();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 2); // April's stays out
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Preluat = 'PRELUAT'")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Valoare_Lei IS NULL OR "
                                   "Valoare_Stat IS NULL")),
              0);
    EXPECT_EQ(lineValue("Valoare_Lei", "F100", 1), QStringLiteral("500"));
    EXPECT_EQ(lineValue("UM_Supl", "F100", 1), QStringLiteral("p/st"));
    EXPECT_TRUE(company
                    .scalar(QStringLiteral("SELECT HS_UM_Supl FROM Intrari_Continut WHERE Document_Numar = "
                                           "'F100' AND Document_Pozitia = 1"))
                    .toBool());
    // The tariff gives a unit for position 1, which therefore gets the unit, the flag and a
    // quantity; position 2 below gets neither flag nor unit.
    EXPECT_EQ(lineValue("Cantitate_Supl", "F100", 1).toDouble(), 10.0);
    EXPECT_FALSE(company
                     .scalar(QStringLiteral("SELECT HS_UM_Supl FROM Intrari_Continut WHERE Document_Numar = "
                                            "'F100' AND Document_Pozitia = 2"))
                     .toBool()); // the tariff has no unit there
    EXPECT_TRUE(lineValue("UM_Supl", "F100", 2).isEmpty());
    EXPECT_EQ(company
                  .scalar(QStringLiteral("SELECT Tip_Operatiune FROM Intrari_Antet WHERE Document_Numar = "
                                         "'F100'"))
                  .toString(),
              QStringLiteral("UE"));
    // The two documents must come out with different operation types, so a fixed value for all of
    // them would fail.
    EXPECT_EQ(company
                  .scalar(QStringLiteral("SELECT Tip_Operatiune FROM Intrari_Antet WHERE Document_Numar = "
                                         "'F101'"))
                  .toString(),
              QStringLiteral("RO"));

    // The correction differs from the completed values in both fields, kg and 8 against p/st and
    // 10, so a later run that completes the line again would be noticed.
    company.execute(QStringLiteral("UPDATE Intrari_Continut SET UM_Supl = 'kg', Cantitate_Supl = 8 WHERE "
                                   "Document_Numar = 'F100' AND Document_Pozitia = 1"));
    // Repeating the run shows that nothing is doubled. SQLite attaches ten databases at most by
    // default, so a source left attached by each run would also come to light here.
    for (int run = 0; run < 10; ++run)
        purchases();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut")), 3);
    EXPECT_EQ(lineValue("UM_Supl", "F100", 1), QStringLiteral("kg"));
    EXPECT_EQ(lineValue("Cantitate_Supl", "F100", 1).toDouble(), 8.0);
    EXPECT_EQ(attachedCount(), 1); // the common database alone
    EXPECT_EQ(test::foreignFileBytes(serverName(), Alfa), source);
}

// Deliveries and export invoices both land among the export invoices, completed.
TEST_F(BrendTakeOver, DeliveriesAndExportInvoicesLandAmongTheExportInvoices) {
    const QString fiscal = QStringLiteral("RO99");
    // Each pair is a documents step and its lines step. The completion steps run after both pairs,
    // so in the second round they also meet the rows completed in the first.
    for (const auto& [documents, lines] : {std::pair{brend::IesiriPreluare, brend::IesiriPreluareContinut},
                                           std::pair{brend::FactPreluare, brend::FactPreluareContinut}}) {
        call(QLatin1String(documents), copyParameters(Alfa, March1, March31));
        call(QLatin1String(lines), copyParameters(Alfa, March1, March31));
        call(QLatin1String(brend::IesiriSetareUe), {March1, March31});
        call(QLatin1String(brend::HsSuplPreluateOut), {March1, March31, fiscal});
    }
    // The order by number puts E20 first and L10 second, which the checks by index depend on. The
    // join also shows that each document arrived with exactly one line.
    auto rs = company.query(
        QStringLiteral("SELECT a.Document_Numar, a.Tip_Operatiune, l.UM_Supl, l.Preluat, "
                       "l.Valoare_Stat FROM Factura_Export_Antet a JOIN Factura_Export_Continut "
                       "l ON l.Document_Numar = a.Document_Numar AND l.Document_Data = "
                       "a.Document_Data ORDER BY a.Document_Numar"));
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("E20"));
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("UE"));
    EXPECT_EQ(rs->value(3).toString(), QStringLiteral("PRELUAT"));
    EXPECT_FALSE(rs->value(4).isNull());
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("L10"));
    EXPECT_EQ(rs->value(2).toString(), QStringLiteral("p/st"));
    EXPECT_FALSE(rs->value(4).isNull());
    EXPECT_EQ(attachedCount(), 1);
}

// Source names and periods are refused before anything is copied; no file outside the server folder is
// opened and nothing stays attached.
TEST_F(BrendTakeOver, BadSourcesAndPeriodsAreRefusedBeforeAnythingIsCopied) {
    // One refused combination of source server, source database and first day; the last day is
    // March 31 in each case.
    struct Case {
        QString server;
        QString database;
        QString from;
    };
    // A different server in the form the database system uses: another host and port for
    // PostgreSQL, a folder below the server folder for SQLite.
    const QString otherServer =
        onPostgres() ? QStringLiteral("alt.server.local:5433") : serverFolder() + "/alt";
    // The first four names climb out of the folder, carry a quote, do not exist, or end in a line
    // break after an otherwise valid name. The fifth case has a valid database on the wrong
    // server. The last two fail on the date alone: February 31 does not exist, and a blank is no
    // date.
    const Case cases[] = {{serverName(), QStringLiteral("../QO_Etalon"), March1},
                          {serverName(), QStringLiteral("x'; --"), March1},
                          {serverName(), QStringLiteral("Lipsa"), March1},
                          {serverName(), QStringLiteral("Brend_Alfa\n"), March1},
                          {otherServer, Alfa, March1},
                          {serverName(), Alfa, QStringLiteral("31.02.2024")},
                          {serverName(), Alfa, QStringLiteral(" ")}};
    // A database beside the server folder that a name climbing out of it would reach.
    const QString outside = QFileInfo(serverFolder()).absolutePath();
    // With this file in place the climbing name leads to a real database holding a March document,
    // X1. A refusal then cannot be put down to a missing file, and a copy that did happen would
    // show in the final count.
    if (!onPostgres())
        test::createForeignDatabase(
            outside, QStringLiteral("QO_Etalon"),
            dataFile(QStringLiteral("brend_company.sql")) +
                QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor) VALUES ('X1', "
                               "'2024-03-01', '2024-03-01', 'X');"));
    for (const Case& c : cases) {
        QVariantList p = copyParameters(c.database, c.from, March31);
        // Index 2 of copyParameters is the source server; the company's own server at index 0
        // stays as it is.
        p[2] = c.server;
        EXPECT_NE(test::errorOf([&] { call(QLatin1String(brend::IntrariPreluare), p); }), 0)
            << c.database.toStdString() << " " << c.from.toStdString();
        // Checked inside the loop, so that a database left attached is reported at the case that
        // caused it.
        EXPECT_EQ(attachedCount(), 1);
    }
    // One count after all cases is enough, since a single document copied by one of them would
    // make it differ from 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 0);
}

// A failing lines step keeps the documents the first step copied, and later steps are the caller's.
TEST_F(BrendTakeOver, AFailingLinesStepLeavesTheDocumentsOfTheFirstStep) {
    const QString beta = QStringLiteral("Brend_Beta");
    call(QLatin1String(brend::IntrariPreluare), copyParameters(beta, March1, March31));
    // Brend_Beta has the document B1 but no lines table, so the first step succeeds and this one
    // must raise an error.
    EXPECT_NE(test::errorOf([&] {
                  call(QLatin1String(brend::IntrariPreluareContinut), copyParameters(beta, March1, March31));
              }),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet WHERE Document_Numar = 'B1'")), 1);
    // The failed step has to detach its source as well, not only the successful ones.
    EXPECT_EQ(attachedCount(), 1);
    // Lines never go into a validated document.
    call(QLatin1String(brend::IntrariPreluare), copyParameters(Alfa, March1, March31));
    // Validated between the two steps: F100 is already copied but still without lines. It must
    // stay at 0 lines while F101 gets its one, which shows that the step ran and passed over F100
    // alone.
    company.execute(QStringLiteral("UPDATE Intrari_Antet SET Validat = 1 WHERE Document_Numar = 'F100'"));
    call(QLatin1String(brend::IntrariPreluareContinut), copyParameters(Alfa, March1, March31));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Document_Numar = 'F100'")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Document_Numar = 'F101'")),
              1);
}

// The units completed line by line: a code of the tariff with a unit, one without, a line without a
// code, a line that has its own quantity in the unit, and invoices without a delivery date (no tariff
// year); lines already completed or not taken over stay as they are.
TEST_F(BrendTakeOver, UnitsAreCompletedPerLineWhateverTheCodesAndYears) {
    // Both dates of the document fall in March, inside the period given to the completion below.
    // It is the only purchase document in this test, so lines can be found by position alone.
    company.execute(QStringLiteral(
        "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor) "
        "VALUES ('U1', '2024-03-05', '2024-03-06', 'S1')"));
    // The first fields are what is stored, the expected ones what the line must hold after
    // completion; taken is the mark left by the take-over.
    struct Line {
        int position;
        QVariant code, quantityInUnit, unit;
        const char* taken;
        bool hasUnit;
        QVariant expectedUnit, expectedQuantity;
    };
    // A null of string type: it is bound as NULL, reads as an empty text and still answers
    // isNull().
    const QVariant none(QMetaType::fromType<QString>());
    const Line lines[] = {{1, "61012010", none, none, "PRELUAT", true, "p/st", 4.0},
                          {2, "61012010", 7, none, "PRELUAT", true, "p/st", 7.0},
                          {3, "50020000", 7, none, "PRELUAT", false, none, none},
                          {4, none, 7, "kg", "PRELUAT", false, none, none},
                          {5, "61012010", none, "l", "PRELUAT", false, "l", none},
                          {6, "61012010", none, none, "", false, none, none}};
    for (const Line& l : lines)
        company.execute(
            QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                           "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_Vamal, Cantitate, "
                           "Cantitate_Supl, UM_Supl, Preluat) VALUES ('U1', '2024-03-05', '2024-03-06', "
                           "'S1', ?, ?, 4, ?, ?, ?)"),
            {l.position, l.code, l.quantityInUnit, l.unit, QString::fromLatin1(l.taken)});
    // Line 4 has a unit but a blank one is completed: blank it.
    company.execute(QStringLiteral("UPDATE Intrari_Continut SET UM_Supl = '' WHERE Document_Pozitia = 4"));

    EXPECT_EQ(completeTakenOverUnits(company, true, QDate(2024, 3, 1), QDate(2024, 3, 31)), 4);
    for (const Line& l : lines) {
        auto rs = company.query(QStringLiteral("SELECT HS_UM_Supl, UM_Supl, Cantitate_Supl FROM "
                                               "Intrari_Continut WHERE Document_Pozitia = ?"),
                                {l.position});
        SCOPED_TRACE(l.position);
        EXPECT_EQ(rs->value(0).toBool(), l.hasUnit);
        // Compared as text, so a null unit and a blank one pass alike. The quantity below is first
        // compared for null, because a null would otherwise read as 0.
        EXPECT_EQ(rs->value(1).toString(), l.expectedUnit.toString());
        EXPECT_EQ(rs->value(2).isNull(), l.expectedQuantity.isNull());
        if (!l.expectedQuantity.isNull()) {
            EXPECT_EQ(rs->value(2).toDouble(), l.expectedQuantity.toDouble());
        }
    }

    // The invoice is stored without a delivery date, so its line has no tariff year to be looked
    // up in.
    company.execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data) VALUES "
                                   "('X1', '2024-03-05')"));
    company.execute(QStringLiteral(
        "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cod_Vamal, "
        "Cantitate, Cantitate_Supl, Preluat) VALUES ('X1', '2024-03-05', 1, '61012010', 4, 3, 'PRELUAT')"));
    // False selects the export invoices, and without dates the completion is not limited to a
    // period. The line counts as completed even though no unit can be found: its code has a unit
    // on the purchase side, yet here the unit stays null and the quantity of 3 is cleared.
    EXPECT_EQ(completeTakenOverUnits(company, false, std::nullopt, std::nullopt), 1);
    auto rs = company.query(
        QStringLiteral("SELECT HS_UM_Supl, UM_Supl, Cantitate_Supl FROM Factura_Export_Continut"));
    EXPECT_FALSE(rs->value(0).toBool());
    EXPECT_TRUE(rs->value(1).isNull());
    EXPECT_TRUE(rs->value(2).isNull());
}

} // namespace
