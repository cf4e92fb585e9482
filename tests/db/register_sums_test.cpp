// The registers' sums per document stay those of their lines, however the lines change: added, changed
// and deleted in one statement or several, moved with a header whose key changes, gone with a deleted
// header, and saved from two workstations at once. Each case compares the register view with the
// grouping of the lines themselves.
#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/numbers/decimal.h"

#include <QDate>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace db = qo::platform::db;

namespace {

const QDate Day{2024, 2, 5};
const QDate Reception{2024, 2, 7};

// A register and the grouping that gives its sums, each as "key|sum|sum..." rows in key order.
struct Register {
    const char* view;
    const char* viewColumns;
    const char* grouping;
};

const Register Purchases{
    "Lista_Intrari", "Document_Numar, Valoare_Valuta, Valoare_Lei, Valoare_Stat",
    "SELECT A.Document_Numar, L.V + COALESCE(A.Val_1, 0) + COALESCE(A.Val_2, 0) + COALESCE(A.Val_3, 0), L.L, "
    "L.S FROM Intrari_Antet A LEFT JOIN (SELECT Document_Numar, Document_Data, Document_Intern_Data, "
    "Cod_Furnizor, SUM(Valoare_Valuta) AS V, SUM(Valoare_Lei) AS L, SUM(Valoare_Stat) AS S FROM "
    "Intrari_Continut GROUP BY Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor) L ON "
    "L.Document_Numar = A.Document_Numar AND L.Document_Data = A.Document_Data AND L.Document_Intern_Data = "
    "A.Document_Intern_Data AND L.Cod_Furnizor = A.Cod_Furnizor"};

const Register Exports{
    "Lista_FactEXP", "Document_Numar, Valoare_Valuta, Valoare_Materiale, Valoare_Lei, Valoare_Stat",
    "SELECT A.Document_Numar, L.V + COALESCE(A.Adauga_valoare_1, 0) + COALESCE(A.Adauga_valoare_2, 0) + "
    "COALESCE(A.Adauga_valoare_3, 0) + COALESCE(A.Scade_valoare, 0), L.M, L.L, L.S FROM Factura_Export_Antet "
    "A "
    "LEFT JOIN (SELECT Document_Numar, Document_Data, SUM(Valoare) AS V, SUM(Valoare_2) AS M, "
    "SUM(Valoare_Lei) "
    "AS L, SUM(Valoare_Stat) AS S FROM Factura_Export_Continut GROUP BY Document_Numar, Document_Data) L ON "
    "L.Document_Numar = A.Document_Numar AND L.Document_Data = A.Document_Data"};

class RegisterSums : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company = open(QString::fromLatin1(Company));
        // Export lines written as given, as an import writes them.
        company.setFlag(QStringLiteral("suppress_update_fact_exp"), true);
        company.execute(
            QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Unu')"));
    }

    static QStringList rowsOf(db::Connection& c, const QString& sql) {
        auto rs = c.query(sql + QStringLiteral(" ORDER BY 1"));
        QStringList out;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                const auto d = qo::Decimal::fromVariant(v);
                row << (v.isNull() ? QStringLiteral("Null")
                        : d && i > 0
                            ? d->round(4, qo::Decimal::Rounding::HalfAwayFromZero).normalized().toString()
                            : v.toString());
            }
            out << row.join(u'|');
        }
        return out;
    }

    // The register as its view gives it, checked against the grouping of the lines.
    QStringList shown(const Register& r) {
        const QStringList viewRows = rowsOf(
            company,
            QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(r.viewColumns), QLatin1String(r.view)));
        EXPECT_EQ(viewRows, rowsOf(company, QLatin1String(r.grouping))) << r.view;
        return viewRows;
    }

    void purchase(const char* number) {
        company.execute(QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                       "Document_Intern_Data, Cod_Furnizor, Moneda, Curs_Schimb, Val_1) "
                                       "VALUES (?, ?, ?, 'S1', 'EUR', 5, 1.5)"),
                        {number, Day, Reception});
    }
    // Lines of a purchase document: positions from..to, value = position, lei = 5 x value.
    void purchaseLines(db::Connection& c, const char* number, int from, int to) {
        QStringList rows;
        QVariantList params;
        for (int p = from; p <= to; ++p) {
            rows << QStringLiteral("(?, ?, ?, 'S1', ?, 1, ?, ?, 0.5)");
            params << number << Day << Reception << p << QStringLiteral("%1.25").arg(p)
                   << QStringLiteral("%1.1").arg(p * 5);
        }
        c.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                 "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cantitate, "
                                 "Valoare_Valuta, Valoare_Lei, Valoare_Stat) VALUES ") +
                      rows.join(QStringLiteral(", ")),
                  params);
    }

    db::Connection company;
};

TEST_F(RegisterSums, PurchaseSumsFollowEveryChangeOfTheLines) {
    purchase("F1");
    purchase("F2");
    purchase("F3");
    EXPECT_EQ(shown(Purchases), (QStringList{"F1|Null|Null|Null", "F2|Null|Null|Null", "F3|Null|Null|Null"}));

    purchaseLines(company, "F1", 1, 3);
    purchaseLines(company, "F2", 1, 1);
    purchaseLines(company, "F1", 4, 4); // a second statement for one document
    EXPECT_EQ(shown(Purchases), (QStringList{"F1|12.5|50.4|2", "F2|2.75|5.1|0.5", "F3|Null|Null|Null"}));

    company.execute(
        QStringLiteral("UPDATE Intrari_Continut SET Valoare_Lei = NULL WHERE Document_Pozitia = 1"));
    company.execute(QStringLiteral("UPDATE Intrari_Continut SET Valoare_Valuta = Valoare_Valuta * 2, "
                                   "Valoare_Stat = NULL"));
    EXPECT_EQ(shown(Purchases), (QStringList{"F1|23.5|45.3|Null", "F2|4|Null|Null", "F3|Null|Null|Null"}));

    company.execute(
        QStringLiteral("DELETE FROM Intrari_Continut WHERE Document_Numar = 'F1' AND Document_Pozitia > 2"));
    company.execute(QStringLiteral("DELETE FROM Intrari_Continut WHERE Document_Numar = 'F2'"));
    EXPECT_EQ(shown(Purchases), (QStringList{"F1|8.5|10.1|Null", "F2|Null|Null|Null", "F3|Null|Null|Null"}));

    // A line moved to another document; the document's key changed (its lines follow by cascade).
    company.execute(
        QStringLiteral("UPDATE Intrari_Continut SET Document_Numar = 'F3' WHERE Document_Pozitia = 2"));
    company.execute(
        QStringLiteral("UPDATE Intrari_Antet SET Document_Numar = 'F4' WHERE Document_Numar = 'F1'"));
    EXPECT_EQ(shown(Purchases), (QStringList{"F2|Null|Null|Null", "F3|6|10.1|Null", "F4|4|Null|Null"}));

    // A deleted document takes its lines; one made again under its key has no sums.
    company.execute(QStringLiteral("DELETE FROM Intrari_Antet WHERE Document_Numar = 'F3'"));
    purchase("F3");
    EXPECT_EQ(shown(Purchases), (QStringList{"F2|Null|Null|Null", "F3|Null|Null|Null", "F4|4|Null|Null"}));

    // Lines written and then rolled back leave the sums as they were.
    {
        db::Transaction tx(company);
        purchaseLines(company, "F2", 1, 5);
    }
    EXPECT_EQ(shown(Purchases), (QStringList{"F2|Null|Null|Null", "F3|Null|Null|Null", "F4|4|Null|Null"}));
}

TEST_F(RegisterSums, ExportSumsFollowEveryChangeOfTheLines) {
    for (const char* number : {"E1", "E2"})
        company.execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                       "Data_Livrarii, Moneda, Curs_Schimb, Mod_Calcul, Adauga_valoare_1, "
                                       "Scade_valoare) VALUES (?, ?, ?, 'EUR', 5, '1', 10, -2)"),
                        {number, Day, Day});
    auto line = [&](const char* number, int position, const char* value, const char* materials) {
        company.execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                                       "Pozitia, Cantitate, Valoare, Valoare_2, Valoare_Lei, Valoare_Stat) "
                                       "VALUES (?, ?, ?, 1, ?, ?, ?, 1)"),
                        {number, Day, position, value, materials, value});
    };
    line("E1", 1, "100.5", "3");
    line("E1", 2, "0.25", "0");
    line("E2", 1, "7", "1.5");
    EXPECT_EQ(shown(Exports), (QStringList{"E1|108.75|3|100.75|2", "E2|15|1.5|7|1"}));

    company.execute(
        QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = Valoare + 1, Valoare_2 = NULL "
                       "WHERE Document_Numar = 'E1'"));
    company.execute(QStringLiteral("DELETE FROM Factura_Export_Continut WHERE Document_Numar = 'E2'"));
    EXPECT_EQ(shown(Exports), (QStringList{"E1|110.75|Null|100.75|2", "E2|Null|Null|Null|Null"}));

    company.execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Document_Numar = 'E3' WHERE Document_Numar = 'E1'"));
    company.execute(QStringLiteral("DELETE FROM Factura_Export_Antet WHERE Document_Numar = 'E2'"));
    EXPECT_EQ(shown(Exports), (QStringList{"E3|110.75|Null|100.75|2"}));
}

// Lines may spell their document's codes in another case than the header does (codes ignore case):
// the registers show their sums all the same, also once the header's key changes its case.
TEST_F(RegisterSums, SumsOfLinesSpellingTheCodesInAnotherCase) {
    purchase("F1");
    company.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                   "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cantitate, "
                                   "Valoare_Valuta, Valoare_Lei, Valoare_Stat) "
                                   "VALUES ('f1', ?, ?, 's1', 1, 1, 2, 10, 1)"),
                    {Day, Reception});
    EXPECT_EQ(shown(Purchases), (QStringList{"F1|3.5|10|1"}));
    company.execute(
        QStringLiteral("UPDATE Intrari_Antet SET Document_Numar = 'f1', Cod_Furnizor = 'S1' WHERE 1 = 1"));
    EXPECT_EQ(shown(Purchases), (QStringList{"f1|3.5|10|1"}));

    company.execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                   "Data_Livrarii, Moneda, Curs_Schimb, Mod_Calcul) "
                                   "VALUES ('E1', ?, ?, 'EUR', 5, '1')"),
                    {Day, Day});
    company.execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                                   "Pozitia, Cantitate, Valoare, Valoare_2, Valoare_Lei, Valoare_Stat) "
                                   "VALUES ('e1', ?, 1, 1, 4, 1, 20, 2)"),
                    {Day});
    EXPECT_EQ(shown(Exports), (QStringList{"E1|4|1|20|2"}));
}

// Two workstations saving lines of one document at the same time, each in its transaction: the sums
// hold the lines of both.
TEST_F(RegisterSums, SavesOfOneDocumentAtOnceKeepTheLinesOfBoth) {
    purchase("F1");
    constexpr int Saves = 20;
    std::atomic<int> ready{0};
    QString failures[2];
    auto run = [&](int i) {
        try {
            db::Connection own = open(QString::fromLatin1(Company));
            ++ready;
            while (ready.load() < 2) {
            }
            for (int n = 0; n < Saves; ++n) {
                db::Transaction save(own, db::Transaction::Mode::Immediate);
                const int first = 1 + (n * 2 + i) * 3;
                purchaseLines(own, "F1", first, first + 2);
                own.execute(QStringLiteral("UPDATE Intrari_Continut SET Valoare_Stat = 1 WHERE "
                                           "Document_Numar = 'F1' AND Document_Pozitia = ?"),
                            {first});
                save.commit();
            }
        } catch (const qo::Error& e) {
            ++ready;
            failures[i] = e.description();
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    ASSERT_TRUE(failures[0].isEmpty() && failures[1].isEmpty())
        << failures[0].toStdString() << " / " << failures[1].toStdString();
    // 120 lines valued 1.25 ... 120.25 (plus 1.5 of the header), lei 5.1 ... 600.1, 80 at 0.5 and 40 at 1.
    EXPECT_EQ(shown(Purchases), (QStringList{"F1|7291.5|36312|80"}));
}

} // namespace
