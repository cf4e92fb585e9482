// The company list of the customs-management program, read through its common database with the login
// typed by the user.
#include "brend_fixture.h"

#include "support/error_of.h"

#include "import/brend_companies.h"
#include "platform/core/error.h"
#include "platform/db/recordset.h"

using namespace qo;

namespace {

class BrendCompanies : public test::BrendFixture {};

TEST_F(BrendCompanies, TheRightLoginListsTheCompaniesByNameAndAWrongOneIsRefused) {
    const QString login = brendLogin();
    // One connection serves all three attempts, so each refused attempt must leave it fit for the
    // next one.
    platform::db::Connection source;
    EXPECT_EQ(test::errorOf([&] {
                  import::loadBrendCompanies(source, loginServerName(), login, QStringLiteral("gresita"));
              }),
              err::LoginRefused);
    EXPECT_FALSE(source.isOpen());
    // Here the login and password are right and only the server folder does not exist, so the
    // error must be Unreachable and not LoginRefused.
    EXPECT_EQ(test::errorOf([&] {
                  import::loadBrendCompanies(source, serverFolder() + QStringLiteral("/lipsa"), login,
                                             QStringLiteral("Parola1"));
              }),
              err::Unreachable);
    const auto list = import::loadBrendCompanies(source, loginServerName(), login, QStringLiteral("Parola1"));
    ASSERT_EQ(list->recordCount(), 2);
    ASSERT_EQ(list->fieldCount(), 3);
    // Alfa before Beta is the order by name; the third field holds the name of the company's own
    // database.
    list->moveFirst();
    EXPECT_EQ(list->value(0).toString(), QStringLiteral("Alfa Import SRL"));
    EXPECT_EQ(list->value(1).toString(), QStringLiteral("12345678"));
    EXPECT_EQ(list->value(2).toString(), QStringLiteral("Brend_Alfa"));
    list->moveNext();
    EXPECT_EQ(list->value(2).toString(), QStringLiteral("Brend_Beta"));
    // The connection that stays open after a successful listing must not be able to write to the
    // foreign program's data.
    EXPECT_TRUE(source.isReadOnly());
}

} // namespace
