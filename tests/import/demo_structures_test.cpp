// The demonstration company's two import structures read the sample files shipped beside them, as a
// user reading them in "Preluare Date Externe" would: from the built images, on the engine of the run.
#include "support/db_fixture.h"

#include "core/shared_state.h"
#include "import/buffer_read.h"
#include "platform/db/recordset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

class DemoStructures : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        const QString images = QStringLiteral(QO_SHARE_PATH "/Database/");
        auto s = server();
        s.attach(QLatin1String(platform::db::CommonDatabase),
                 images + QStringLiteral("Rizor_Udirorore_Data.mdf"));
        s.attach(QStringLiteral("QO_Demo"), images + QStringLiteral("QO_Demo_Data.mdf"));
        core::shared().Company_Connection =
            std::make_shared<platform::db::Connection>(open(QStringLiteral("QO_Demo")));
    }
    void TearDown() override {
        core::resetShared();
        DbFixture::TearDown();
    }

    // The read the reading window makes of the sample file with the named structure.
    import::buffer::Rows read(const QString& structure, const QString& sample) {
        const auto header = core::shared().Company_Connection->query(
            QStringLiteral(
                "SELECT Tip_Fisier, Structura, Work_Sheet_Name, Sort_Order, DataBase_Format, TableName, "
                "Locatie_Implicita FROM StructuraFisiereAntet WHERE Nume_Structura = ?"),
            {structure});
    EXPECT_EQ(header->recordCount(), 1);
    EXPECT_EQ(header->value(6).toString(), QString()); // no default location: the user picks the file
    const QString file = folder_.filePath(sample);
    EXPECT_TRUE(QFile::copy(QStringLiteral(QO_SHARE_PATH "/System/Exemple_Preluare/") + sample, file));
    return import::buffer::readSource({file, structure, header->value(0).toString(),
                                       header->value(1).toString(), header->value(2).toString(),
                                       header->value(3).toString(), header->value(4).toString(),
                                       header->value(5).toString()});
}

QTemporaryDir folder_;
}; // namespace

TEST_F(DemoStructures, EachReadsItsSampleFile) {
    const auto purchases = read(QStringLiteral("ACHIZITIE CSV"), QStringLiteral("Exemplu_Achizitie.csv"));
    ASSERT_TRUE(purchases);
    EXPECT_EQ(purchases->recordCount(), 3);
    purchases->moveLast();
    EXPECT_EQ(purchases->value(3).toString(), QStringLiteral("ART001"));
    EXPECT_DOUBLE_EQ(purchases->value(6).toDouble(), 1800);

    const auto deliveries = read(QStringLiteral("LIVRARE XLSX"), QStringLiteral("Exemplu_Livrare.xlsx"));
    ASSERT_TRUE(deliveries);
    EXPECT_EQ(deliveries->recordCount(), 3);
    EXPECT_EQ(deliveries->field(0).name, QStringLiteral("Numar factura"));
    EXPECT_EQ(deliveries->value(2).toString(), QStringLiteral("ART008"));
    EXPECT_DOUBLE_EQ(deliveries->value(5).toDouble(), 12500);
}

} // namespace qo::test
} // namespace qo::test
