// The document kit over both kinds of document, through their descriptors: the spreads reach only the
// document the key names, the additional cost is stored under that key, and a locked document refuses
// both spreads with its kind's message and keeps its lines.
#include "company_fixture.h"

#include "platform/core/error.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/document_procedures.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;
using qo::server::documents::DocumentKind;

namespace {

struct KindCase {
    const char* name;
    const DocumentKind& (*kind)();
};

const QString Net = QStringLiteral("Kit_Redistribuie_Net");
const QString Transport = QStringLiteral("Kit_Redistribuie_Transport");

class DocumentKit : public test::CompanyFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        CompanyFixture::SetUp();
        company.execute(QStringLiteral(
            "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Furnizor Unu')"));
    }
    void registerProcedures(ProcedureRegistry& procedures) override {
        server::documents::registerRedistributions(
            procedures, kind(), Net, Transport,
            {{}, [](const server::documents::Line& l) { return l.value; }});
    }

    const DocumentKind& kind() const { return GetParam().kind(); }

    // The key of the document of a month: the same number and supplier, the dates in that month.
    QVariantList key(int month) const {
        QVariantList values;
        for (int i = 0; i < kind().key.size(); ++i) {
            if (kind().key[i].date)
                values << QDate(2024, month, 5 + i);
            else
                values << (i == 0 ? QStringLiteral("D1") : QStringLiteral("S1"));
        }
        return values;
    }

    static QString columns(const QStringList& names) { return names.join(QStringLiteral(", ")); }
    static QString marks(qsizetype n) {
        return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
    }
    QStringList keyColumns() const {
        QStringList names;
        for (const auto& k : kind().key)
            names << k.name;
        return names;
    }

    // A header in euro at 5, locked or not.
    void addDocument(int month, bool locked) {
        const QStringList names = keyColumns() << kind().lockedColumn << QStringLiteral("Moneda")
                                               << QStringLiteral("Curs_Schimb");
        company.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(kind().headerTable, columns(names), marks(names.size())),
                        key(month) << (locked ? 1 : 0) << QStringLiteral("EUR") << dec("5"));
    }

    void addLine(int month, int position, const char* quantity, const char* value, const char* net) {
        const QStringList names = keyColumns() << kind().positionColumn << QStringLiteral("Cantitate")
                                               << kind().valueColumn << QStringLiteral("Net")
                                               << QStringLiteral("Valoare_Lei");
        company.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(kind().linesTable, columns(names), marks(names.size())),
            key(month) << position << dec(quantity) << dec(value) << dec(net)
                       << QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(value)) * Decimal(5)));
    }

    void call(const QString& name, int month, const QVariantList& more) {
        CompanyFixture::call(name, key(month) + more);
    }

    // The description of the error a call raises ("" for none).
    QString refusal(const QString& name, int month, const QVariantList& more) {
        try {
            call(name, month, more);
        } catch (const Error& e) {
            return e.description();
        }
        return {};
    }

    // A column of the lines of the month's document in position order, as plain number text.
    QStringList column(int month, const char* name) {
        return values(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                .arg(QLatin1String(name), kind().linesTable, kind().key[1].name, kind().positionColumn),
            {key(month).value(1)});
    }

    QStringList totalsRows() {
        QStringList out;
        for (auto rs = company.query(QStringLiteral("SELECT %1, Valoare_Transport FROM %2 ORDER BY %1")
                                         .arg(kind().key[1].name, kind().redistributionTable));
             !rs->eof(); rs->moveNext())
            out << rs->value(0).toDate().toString(Qt::ISODate) + QLatin1Char(' ') + text(rs->value(1));
        return out;
    }
};

TEST_P(DocumentKit, TheSpreadsReachOnlyTheDocumentOfTheKey) {
    // Two documents that differ only by their dates.
    for (const int month : {2, 3}) {
        addDocument(month, false);
        addLine(month, 1, "1", "10", "7");
        addLine(month, 2, "3", "20", "7");
    }
    call(Net, 2, {0, dec("10")});
    EXPECT_EQ(column(2, "Net"), (QStringList{"3.3333", "6.6667"}));
    EXPECT_EQ(column(2, "Net_Unitar"), (QStringList{"3.3333", "2.222233333333"}));
    EXPECT_EQ(column(3, "Net"), (QStringList{"7", "7"}));

    // 9 EUR at 5 over 50 and 100 lei; the amount stored under the document's key.
    call(Transport, 3, {dec("9"), QStringLiteral("EUR"), dec("5"), 2});
    EXPECT_EQ(column(3, "Valoare_Adaos_Lei"), (QStringList{"15", "30"}));
    EXPECT_EQ(column(2, "Valoare_Adaos_Lei"), (QStringList{"0", "0"}));
    EXPECT_EQ(totalsRows(), QStringList{"2024-03-06 9"});
}

TEST_P(DocumentKit, ALockedDocumentRefusesBothSpreadsWithItsKindsMessage) {
    addDocument(2, true);
    addLine(2, 1, "1", "10", "7");
    EXPECT_EQ(refusal(Net, 2, {1, dec("10")}), kind().lockedMessage);
    EXPECT_EQ(refusal(Transport, 2, {dec("9"), QStringLiteral("EUR"), dec("5"), 2}), kind().lockedMessage);
    EXPECT_EQ(column(2, "Net"), QStringList{"7"});
    EXPECT_TRUE(totalsRows().isEmpty());
    // No such document: nothing happens.
    EXPECT_EQ(refusal(Net, 4, {1, dec("10")}), QString());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DocumentKit,
                         ::testing::Values(KindCase{"Purchases", server::documents::purchaseDocuments},
                                           KindCase{"Exports", server::documents::exportInvoices}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
