#include "login_support.h"

#include "platform/core/error.h"
#include "platform/db/server_address.h"

#include <QLineEdit>

using namespace qo;

namespace {

class LoginUnreachable : public test::LoginTest {
protected:
    // Shows the login for the server and lets it list the companies: at once with the operating-system
    // account, after a typed login otherwise.
    void listOn(const QString& server, bool osAccount) {
        core::SharedState& s = core::shared();
        s.Server_Name = server;
        s.Common_Database_Name = QStringLiteral("Rizor_Udirorore");
        s.Use_Windows_Authentication = osAccount;
        platform::forms::Form* login = showForm("Frm_Selectie_Firma");
        ASSERT_NE(login, nullptr);
        if (!osAccount) {
            login->control<QLineEdit>(QStringLiteral("TxtUserName"))->setText(QStringLiteral("ana"));
            login->control<QLineEdit>(QStringLiteral("TxtPassword"))->setText(QStringLiteral("parola"));
            login->findControl(QStringLiteral("Cmb_Firma"))->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
    }
};

// A server that does not answer is the connection failure it is: the engine's message, then the
// installation guide, whichever way the user logs in; never the wrong-password message.
TEST_F(LoginUnreachable, ServerThatDoesNotAnswerIsReportedAsTheConnectionFailure) {
    for (const bool osAccount : {true, false}) {
        SCOPED_TRACE(osAccount ? "operating-system account" : "typed login");
        test::discardWindows();
        dialogs().clear();
        listOn(QStringLiteral("127.0.0.1:1"), osAccount); // nothing listens on port 1
        ASSERT_EQ(dialogs().records().size(), 1) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        const QString text = dialogs().records().front().text;
        EXPECT_TRUE(text.startsWith(QString::number(err::Unreachable) + QStringLiteral("\r\n")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Utilizator sau parola este gresita")));
        EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Instructiuni_MSSQL")});
    }
}

// A server name that is far too long (pasted by mistake) is cut in the message, keeping its start and end.
TEST_F(LoginUnreachable, LongServerNameIsCutInTheMessage) {
    const QString server = QStringLiteral("/nu/exista/") +
                           QStringLiteral("un-dosar-foarte-lung/").repeated(10) + QStringLiteral("server");
    listOn(server, true);
    ASSERT_EQ(dialogs().records().size(), 1) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    const QString text = dialogs().records().front().text;
    const QString shown = platform::db::readableServerName(server);
    EXPECT_FALSE(text.contains(server));
    EXPECT_TRUE(text.contains(shown)) << text.toStdString();
    EXPECT_LE(shown.size(), platform::db::ReadableServerLength);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/nu/exista/")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/server")));
    EXPECT_EQ(platform::db::readableServerName(QStringLiteral("(local)")), QStringLiteral("(local)"));
    EXPECT_EQ(platform::db::readableServerName(QStringLiteral("gazda\r\n:5432")),
              QStringLiteral("gazda  :5432"));
}

} // namespace
