#pragma once

// Shared set-up of the company window and letterhead tests: the common database, the template and the
// company Firma_Test on a fresh server, the company window registered, and the state of a user logged in
// to Firma_Test with the operating-system account.
#include "login/administration_forms.h"
#include "login_support.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>

namespace qo::test {

class CompanyTest : public LoginTest {
protected:
    static constexpr const char* FiscalCode = "RO777";

    void SetUp() override {
        LoginTest::SetUp();
        createDatabases();
        server().createDatabase(QLatin1String(server::TemplateDatabase));
        open(QLatin1String(platform::db::CommonDatabase))
            .execute(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName, Email_Firma) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QLatin1String(FiscalCode), QStringLiteral("Firma Test SRL"), QLatin1String(Company),
                      QStringLiteral("birou@test.ro")});
        login::registerAdministrationForms();
        core::SharedState& s = core::shared();
        s.Server_Name = serverName();
        s.Login_User_Name = QStringLiteral("ana");
        s.Company_Fiscal_Code = QLatin1String(FiscalCode);
        useCommonConnection(access(QLatin1String(platform::db::CommonDatabase)));
    }

    // The common-database connection the login left open.
    void useCommonConnection(const platform::db::ConnectionDescriptor& d) {
        auto c = std::make_shared<platform::db::Connection>();
        c->open(d);
        core::shared().Common_Connection = c;
    }

    platform::forms::Form* openCompanyWindow(bool create) {
        core::shared().Company_Create_Mode = create;
        return showForm("Frm_Creare_Firma");
    }
    static QLineEdit* box(platform::forms::Form* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }
    static void click(platform::forms::Form* f, const char* button) {
        auto* b = f->control<QAbstractButton>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        QApplication::processEvents();
    }
    static bool isLoaded(const char* name) { return platform::forms::registry().find(QLatin1String(name)); }

    // A picture file of a few pixels, and a text file named like one.
    QString pictureFile(const char* name, Qt::GlobalColor colour) const {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = programFolder() + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    QString textFile(const char* name) const {
        const QString path = programFolder() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nu este o imagine\n");
        return path;
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // One column of a company's Firme row.
    QVariant firmeValue(const QString& fiscalCode, const char* column) const {
        auto rs = open(QLatin1String(platform::db::CommonDatabase))
                      .query(QStringLiteral("SELECT ") + QLatin1String(column) +
                                 QStringLiteral(" FROM Firme WHERE Cod_Fiscal = ?"),
                             {fiscalCode});
        return rs->eof() ? QVariant() : rs->value(0);
    }
    qsizetype firmeRows() const {
        return open(QLatin1String(platform::db::CommonDatabase))
            .query(QStringLiteral("SELECT Cod_Fiscal FROM Firme"))
            ->recordCount();
    }
};

} // namespace qo::test
