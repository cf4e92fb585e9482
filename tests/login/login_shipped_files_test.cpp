#include "login/shipped_files.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qo;

namespace {

class ShippedFiles : public test::Fixture {
protected:
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ShippedFiles, FirstStartCopiesWhatIsMissingAndNeverReplacesAFile) {
    QTemporaryDir share;
    write(share.path() + QStringLiteral("/Database/Rizor_Udirorore_Data.mdf"), "shipped common");
    write(share.path() + QStringLiteral("/Database/QO_Etalon_Data.mdf"), "shipped template");
    write(share.path() + QStringLiteral("/System/ReportDefinition/QO_Reports.xml"), "<reports/>");
    write(programFolder() + QStringLiteral("/Database/QO_Etalon_Data.mdf"), "the user's own");

    EXPECT_EQ(login::seedProgramFolder(share.path()), 2);
    EXPECT_EQ(read(programFolder() + QStringLiteral("/Database/Rizor_Udirorore_Data.mdf")), "shipped common");
    EXPECT_EQ(read(programFolder() + QStringLiteral("/Database/QO_Etalon_Data.mdf")), "the user's own");
    EXPECT_EQ(read(programFolder() + QStringLiteral("/System/ReportDefinition/QO_Reports.xml")),
              "<reports/>");
    EXPECT_EQ(login::seedProgramFolder(share.path()), 0);
    EXPECT_EQ(login::seedProgramFolder(QString()), 0);
}

} // namespace
