// The explanation of a grid's data error through the common database's Return_Error.
#include "support/db_fixture.h"

#include "core/error_text.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/grid/grid.h"
#include "server/common_procedures.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;
using qo::core::Build_Error_Message;

namespace {

class ErrorText : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        common = open(QLatin1String(CommonDatabase));
        // The connection shares the registry object, so the procedures registered on the next line
        // are found although they are added after this call.
        common.setProcedures(registry);
        server::registerCommonProcedures(*registry);
        // Three rows for the edge cases: an empty explanation, a Null one, and a number that
        // exists only under another source. The tests also expect explanations for 6001 to 6099,
        // which are not inserted here.
        common.execute(
            QStringLiteral("INSERT INTO Erori_Explicatii (Sursa, Nr_Eroare, Explicatie) VALUES "
                           "('TDBGrid', 7000, ''), ('TDBGrid', 7001, NULL), ('Alta', 7002, 'Alta sursa')"));
    }

    // The number is narrowed to qint16, so test numbers must stay within 32767. The call goes
    // through the fixture's own connection, so closing common changes what this returns.
    QString message(int number, const char* source = "TDBGrid") {
        return Build_Error_Message(&common, qint16(number), QString::fromLatin1(source),
                                   QStringLiteral("Textul grilei"));
    }

    std::shared_ptr<ProcedureRegistry> registry = std::make_shared<ProcedureRegistry>();
    Connection common;
};

} // namespace

TEST_F(ErrorText, ExplanationFoundOrNot) {
    // The fallback when no explanation is found: it names the source and leaves out the number,
    // whereas an explained error starts with the number.
    const QString twoLines = QStringLiteral("Sursa Eroare:TDBGrid\r\nDescriere Eroare: Textul grilei");
    struct Case {
        const char* what;
        int number;
        const char* source;
        QString expected;
    };
    // The lookup needs number and source together: 7002 is explained for Alta and not for TDBGrid.
    // An empty explanation counts as found and leaves its line blank after the label, while Null
    // counts as not found.
    const Case cases[] = {
        {"stored explanation", 6002, "TDBGrid",
         QStringLiteral("Eroare nr: 6002\r\nDescriere Eroare: Randul a fost modificat intre timp de alt "
                        "utilizator. Reincarcati datele si reluati modificarea.\r\nTextul grilei")},
        {"empty explanation is still one", 7000, "TDBGrid",
         QStringLiteral("Eroare nr: 7000\r\nDescriere Eroare: \r\nTextul grilei")},
        {"Null explanation", 7001, "TDBGrid", twoLines},
        {"no row for the number", 1234, "TDBGrid", twoLines},
        {"the number belongs to another source", 7002, "TDBGrid", twoLines},
        {"another source", 7002, "Alta",
         QStringLiteral("Eroare nr: 7002\r\nDescriere Eroare: Alta sursa\r\nTextul grilei")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(message(c.number, c.source), c.expected);
    }
}

TEST_F(ErrorText, EveryGridCodeIsExplained) {
    for (int code : {6001, 6002, 6003, 6004, 6005, 6099}) {
        const QString text = message(code);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Eroare nr: %1\r\nDescriere Eroare: ").arg(code))) << code;
        // The label "Descriere Eroare: " takes 18 characters, so more than 30 means an explanation
        // of at least 13. The fallback's second line has 31 and would pass this, so it is the
        // check of the opening text that rules the fallback out.
        EXPECT_GT(text.section(QStringLiteral("\r\n"), 1, 1).size(), 30) << code;
    }
}

// Three failures, a null connection, a registry without the procedure and a closed connection,
// must each come back as the same text and not as an exception.
TEST_F(ErrorText, AnyFailureGivesTheUndeterminedText) {
    const QString undetermined = QStringLiteral("EROARE NEDETERMINABILA");
    EXPECT_EQ(Build_Error_Message(nullptr, 6001, QStringLiteral("TDBGrid"), QStringLiteral("x")),
              undetermined);

    Connection noProcedures = open(QLatin1String(CommonDatabase));
    noProcedures.setProcedures(std::make_shared<ProcedureRegistry>());
    EXPECT_EQ(Build_Error_Message(&noProcedures, 6001, QStringLiteral("TDBGrid"), QStringLiteral("x")),
              undetermined);

    // Comes last because message() works through this connection.
    common.close();
    EXPECT_EQ(message(6001), undetermined);
}

// The grids' data-error event, explained by the login's common database.
TEST_F(ErrorText, GridDataErrorEvent) {
    // Runs also when an ASSERT leaves the test early, so the shared connection does not carry over
    // into other tests.
    const auto reset = qScopeGuard([] { core::resetShared(); });
    core::shared().Common_Connection = std::make_shared<Connection>(common);
    QWidget window;
    platform::grid::Grid grid(&window);
    // Starts at 1 so that the 0 expected afterwards can only come from the call. Error 0 clears
    // the response too, but shows no box.
    int response = 1;
    core::Report_Grid_Error(&window, grid, 0, QStringLiteral("nimic"), response);
    EXPECT_EQ(response, 0);
    EXPECT_TRUE(dialogs().records().isEmpty());

    response = 1;
    core::Report_Grid_Error(&window, grid, 6004, QStringLiteral("Valoare prea lunga"), response);
    EXPECT_EQ(response, 0);
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& box = dialogs().records().front();
    EXPECT_EQ(box.title, QStringLiteral("EROARE"));
    EXPECT_EQ(box.icon, platform::dialogs::Icon::Critical);
    EXPECT_EQ(box.buttons, platform::dialogs::Buttons::Ok);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Eroare nr: 6004\r\n")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\nValoare prea lunga")));
}

TEST_F(ErrorText, TheLoginsCommonConnectionIsUsedWhenNoneIsGiven) {
    // Has to run before the shared connection is set below, as this overload takes its connection
    // from the shared state.
    EXPECT_EQ(Build_Error_Message(6001, QStringLiteral("TDBGrid"), QStringLiteral("x")),
              QStringLiteral("EROARE NEDETERMINABILA")); // no login yet
    const auto reset = qScopeGuard([] { core::resetShared(); });
    core::shared().Common_Connection = std::make_shared<Connection>(common);
    EXPECT_TRUE(Build_Error_Message(6001, QStringLiteral("TDBGrid"), QStringLiteral("x"))
                    .startsWith(QStringLiteral("Eroare nr: 6001\r\n")));
}

// The one text of a failed call, store or adjustment: the number as the engine gave it (negative
// provider numbers included), CR LF, then the description unchanged, even when empty or on two lines.
TEST(NumberedErrorText, NumberCrLfDescription) {
    struct Case {
        qo::ErrorInfo error;
        QString expected;
    };
    // The expected texts spell out the numbers behind the named constants, -2147217873 and 11, so
    // a changed constant fails here as well. An empty description still leaves the CR LF at the
    // end.
    const Case cases[] = {
        {{qo::err::ConstraintRefused, QStringLiteral("refuzat"), QStringLiteral("sursa")},
         QStringLiteral("Eroare : -2147217873\r\nrefuzat")},
        {{qo::err::DivisionByZero, QString(), {}}, QStringLiteral("Eroare : 11\r\n")},
        {{50001, QStringLiteral("rand 1\r\nrand 2"), {}},
         QStringLiteral("Eroare : 50001\r\nrand 1\r\nrand 2")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::Numbered_Error_Text(c.error), c.expected) << c.error.number;
}
