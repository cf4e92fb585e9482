// "Verifica Date", "Tipareste" and "Excel" of the declaration editor, on a month of five arrival lines.
#include "core/shared_state.h"
#include "intrastat/declaration_actions.h"
#include "intrastat/declaration_grid_format.h"
#include "intrastat/declaration_month.h"
#include "intrastat/frm_intrastat.h"
#include "intrastat/intrastat_forms.h"
#include "login/shipped_files.h"
#include "platform/core/services.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/report/page_model.h"
#include "platform/report/preview_pane.h"
#include "platform/system/fakes.h"
#include "platform/xlsx_support.h"
#include "reports/frm_report.h"
#include "reports/open_report.h"
#include "reports/report_forms.h"
#include "server/intrastat_verify_procedure.h"
#include "server/report_procedures.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTimer>

using namespace qo;
using platform::dialogs::Icon;

namespace {

class DeclarationActions : public qo::test::SessionFixture {
protected:
    // Both the inserted rows and the editor's filter and boxes take their key from here, so the
    // lines and the opened month cannot drift apart.
    static inline const intrastat::DeclarationMonth March{QStringLiteral("I"), QStringLiteral("RO12345678"),
                                                          QStringLiteral("2016"), QStringLiteral("3")};

    void SetUp() override {
        SessionFixture::SetUp();
        intrastat::registerIntrastatForms();
        // The viewer itself is the reports' own test's: here a stand-in shows what the editor asks of it.
        platform::forms::registerStubForm(QLatin1String(reports::ReportViewerName));
        server::registerIntrastatVerifyProcedure();
        openSession();
        auto& s = core::shared();
        s.Company_Fiscal_Code = March.codFiscal;
        s.Company_Name = QStringLiteral("Firma Test");
        // Puts the code that addLine uses for its good lines on the list for 2016, the year of
        // March.
        company().execute(QStringLiteral(
            "INSERT INTO Rizor_Udirorore.HS_8 (HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START, "
            "AN_END) VALUES ('84713000', '847130000016', 'x', NULL, 2016, 2016)"));
    }

    // A line the lists accept, or one with the given fault: "code" (7 digits), "partner" (sent from
    // Romania) or "value" (a fiscal value of 0). It carries an earlier verification's flag.
    void addLine(int position, const char* fault = "", int fiscal = 100) {
        // Held as a string so that the comparisons below look at the text and not at pointers. A
        // fault name that matches none of the three gives a good line, and "value" overrides the
        // fiscal argument with 0.
        const QString f = QLatin1String(fault);
        // Probleme starts at 1 on each line, good or not. A verification that merely added flags
        // without clearing old ones would therefore be noticed in the counts.
        company().execute(
            QStringLiteral(
                "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, "
                "Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Cantitate, Nat_Tranz, "
                "Incoterms, Mod_Transp, Probleme) VALUES (?, ?, ?, ?, ?, ?, 'Calculatoare', 'CN', ?, "
                "'RO', ?, 120, 5, 1, '1.1', 'EXW', '3', 1)"),
            {March.tip, March.codFiscal, March.anul, March.luna, position,
             f == QLatin1String("code") ? QStringLiteral("8471300") : QStringLiteral("84713000"),
             f == QLatin1String("partner") ? QStringLiteral("RO") : QStringLiteral("DE"),
             f == QLatin1String("value") ? 0 : fiscal});
    }

    // Opens the editor on March as the month windows do.
    intrastat::Frm_INTRASTAT* openEditor() {
        // The filter has to be in the shared state before the form is loaded, and the four boxes
        // are filled before it is shown. Callers must check for null, which is returned when the
        // form cannot be loaded.
        core::shared().Intrastat_Filter = March.filter();
        auto& forms = platform::forms::registry();
        auto* w =
            static_cast<intrastat::Frm_INTRASTAT*>(forms.load(QLatin1String(intrastat::Frm_INTRASTAT::Name)));
        if (!w)
            return nullptr;
        w->setControlValue(QStringLiteral("TXT_Tip"), March.tip);
        w->setControlValue(QStringLiteral("TXT_CodFiscal"), March.codFiscal);
        w->setControlValue(QStringLiteral("TXT_Anul"), March.anul);
        w->setControlValue(QStringLiteral("TXT_Luna"), March.luna);
        forms.show(w);
        return w;
    }

    // The button's handler runs inside this call, so its effects can be checked on the next line.
    // For printing that means the call does not come back until the viewer is closed.
    static void click(intrastat::Frm_INTRASTAT* w, const char* button) {
        w->control<platform::forms::ActionButton>(QLatin1String(button))->click();
    }

    // The positions the editor's lines show, in their order.
    static QList<int> shown(intrastat::Frm_INTRASTAT* w) {
        // Stays empty when the editor has no recordset, so a comparison with expected positions
        // then fails instead of crashing.
        QList<int> out;
        const auto& rows = w->linesRecordset();
        for (qsizetype i = 0; rows && i < rows->recordCount(); ++i)
            out << rows->rowAt(i).value(QStringLiteral("Pozitia")).toInt();
        return out;
    }

    QString messages() const { return dialogs().lines().join(u'\n'); }
};

TEST_F(DeclarationActions, ThreeFlaggedLinesShownAloneAndExportedAlone) {
    for (const auto& [position, fault] :
         {std::pair{5, "value"}, {1, ""}, {4, "partner"}, {3, ""}, {2, "code"}})
        addLine(position, fault, 100 * position);
    auto* w = openEditor();
    ASSERT_NE(w, nullptr);
    // Reads the footer anew at each call, so the text before the verification can be compared with
    // the text after it.
    const auto footer = [w] {
        return w->linesGrid().gridColumn(intrastat::declaration_column::Val_Fiscala).footerText;
    };
    const QString monthTotal = footer();
    // Drops whatever was recorded while the editor opened, so that the single record expected
    // below belongs to the click.
    dialogs().clear();

    click(w, "Cmd_Verifica");
    ASSERT_EQ(dialogs().records().size(), 1) << messages().toStdString();
    const auto& message = dialogs().records().front();
    EXPECT_EQ(message.text, QStringLiteral("POZITII CU PROBLEME : 3"));
    EXPECT_EQ(message.icon, Icon::Critical);
    EXPECT_FALSE(message.givenTitle.has_value());
    EXPECT_EQ(shown(w), (QList<int>{2, 4, 5}));
    // The footer keeps the month's total, 100 + 200 + 300 + 400 + 0 = 1000, although the three
    // lines on screen add up to 600.
    EXPECT_EQ(footer(), monthTotal);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM INTRASTAT WHERE Probleme = 1")).toInt(),
              3);

    // The workbook gets the lines on screen with all 22 fields, the hidden ones included.
    click(w, "Cmd_Excel");
    // The cast relies on the session fixture having put the recording opener in place. It notes
    // the workbook's path instead of starting a program, and the test deletes the file once its
    // cells are read.
    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1) << messages().toStdString();
    const auto cells = test::readSheet(opener.opened.front());
    QFile::remove(opener.opened.front());
    EXPECT_EQ(cells.value(QStringLiteral("A1")).text, QStringLiteral("TIP"));
    EXPECT_EQ(cells.value(QStringLiteral("T1")).text.toUpper(), QStringLiteral("PROBLEME"));
    EXPECT_EQ(cells.value(QStringLiteral("V1")).text.toUpper(), QStringLiteral("VAT_ID"));
    // Columns A to V are the 22 fields; a cell in W1 would mean one too many.
    EXPECT_FALSE(cells.contains(QStringLiteral("W1")));
    QStringList positions;
    // Row 1 holds the headings and column E the position. The loop ends at the first row without a
    // cell there, so the list also shows that no further lines follow.
    for (int row = 2; cells.contains(QStringLiteral("E%1").arg(row)); ++row)
        positions << cells.value(QStringLiteral("E%1").arg(row)).text;
    EXPECT_EQ(positions, (QStringList{"2", "4", "5"}));
}

// With nothing flagged the grid falls back to the whole month instead of staying empty. The count
// of 0 at the end matters because the three lines were inserted with the flag set.
TEST_F(DeclarationActions, CleanMonthSaysSoAndShowsAllLinesByPosition) {
    for (int position : {3, 1, 2})
        addLine(position);
    auto* w = openEditor();
    ASSERT_NE(w, nullptr);
    dialogs().clear();

    click(w, "Cmd_Verifica");
    ASSERT_EQ(dialogs().records().size(), 1) << messages().toStdString();
    const auto& message = dialogs().records().front();
    EXPECT_EQ(message.text, QStringLiteral("NU SUNT PROBLEME"));
    EXPECT_EQ(message.icon, Icon::Information);
    EXPECT_FALSE(message.givenTitle.has_value());
    EXPECT_EQ(shown(w), (QList<int>{1, 2, 3}));
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM INTRASTAT WHERE Probleme = 1")).toInt(),
              0);
}

// The report request is complete when the viewer opens: the test reads it there, then closes the viewer.
TEST_F(DeclarationActions, PrintSetsTheRequestBeforeTheViewerOpens) {
    addLine(1);
    auto* w = openEditor();
    ASSERT_NE(w, nullptr);
    // Both rounds use the same editor, so the letter must follow the current choice in the box and
    // not the one present at opening.
    for (const auto& [kind, letter] : {std::pair{"C-Corectie", "C"}, {"N-Noua", "N"}}) {
        w->control<QComboBox>(QStringLiteral("Combo_Tip"))->setCurrentText(QLatin1String(kind));
        // Emptied so that the parameters of the first round cannot satisfy the second.
        core::shared().Report_Parameters.clear();
        qint32 id = 0;
        QVariantList parameters;
        QString mode;
        bool viewerOpen = false, busy = false;
        // Must be queued before the click, which blocks while the viewer is open. The timer then
        // fires inside the viewer's event loop, where the request and the wait cursor can be seen.
        // Unloading the viewer lets the click return, and its result tells whether a viewer was
        // there at all.
        QTimer::singleShot(0, [&] {
            auto& forms = platform::forms::registry();
            const auto& s = core::shared();
            id = s.Report_Id;
            parameters = s.Report_Parameters;
            mode = s.Report_Mode;
            busy = QApplication::overrideCursor() != nullptr;
            viewerOpen = forms.unload(QLatin1String(reports::ReportViewerName));
        });
        click(w, "Cmd_Print");
        EXPECT_TRUE(viewerOpen) << kind;
        EXPECT_EQ(id, 10001);
        EXPECT_EQ(parameters, (QVariantList{"I", "RO12345678", "2016", "3", QLatin1String(letter)})) << kind;
        EXPECT_EQ(mode, QStringLiteral("0"));
        EXPECT_TRUE(busy);
        // The wait cursor seen while the viewer was open has to be taken off again, or the whole
        // application would keep showing it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// "Tipareste" with the real viewer: the shipped printed declaration over the month's lines.
class DeclarationPrint : public DeclarationActions {
protected:
    void SetUp() override {
        DeclarationActions::SetUp();
        reports::registerReportForms();
        server::registerReportProcedures();
        ASSERT_GT(login::seedProgramFolder(QStringLiteral(QO_SHARE_PATH)), 0);
    }
};

TEST_F(DeclarationPrint, PrintOpensTheViewerOnTheMonthsLines) {
    for (int position : {2, 1, 3})
        addLine(position, "", 100 * position);
    auto* w = openEditor();
    ASSERT_NE(w, nullptr);
    dialogs().clear();
    QStringList texts;
    QString title;
    bool shown = false, landscape = false;
    QTimer::singleShot(0, [&] {
        auto& forms = platform::forms::registry();
        auto* viewer =
            dynamic_cast<reports::Frm_Report*>(forms.find(QLatin1String(reports::ReportViewerName)));
        if (!viewer)
            return;
        shown = true;
        title = viewer->windowTitle();
        // This is a reference into the open viewer, so the texts and the orientation are copied
        // out before the viewer is unloaded.
        const auto& model = viewer->preview()->model();
        for (int page = 0; page < model.pages.size(); ++page)
            texts << platform::report::pageTexts(model, page);
        landscape = model.layout.orientation() == QPageLayout::Landscape;
        forms.unload(viewer);
    });
    click(w, "Cmd_Print");
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_EQ(title, QStringLiteral("Declaratie Intrastat"));
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(texts.contains(QStringLiteral("DECLARATIE INTRASTAT - Introduceri")));
    // The code is printed once for each of the three lines.
    EXPECT_EQ(texts.count(QStringLiteral("84713000")), 3);
    // The fiscal values of the three lines in position order, and their total.
    const qsizetype first = texts.indexOf(QStringLiteral("100"));
    // A text that is not found has index -1, so this check is needed before the comparisons below
    // mean anything. The lines went in as 2, 1, 3, yet 100, 200 and 300 must appear in that order.
    // The total of 600 equals no single line's value and so cannot be mistaken for one.
    EXPECT_GE(first, 0);
    EXPECT_GT(texts.indexOf(QStringLiteral("200")), first);
    EXPECT_GT(texts.indexOf(QStringLiteral("300")), texts.indexOf(QStringLiteral("200")));
    EXPECT_TRUE(texts.contains(QStringLiteral("600")));
    EXPECT_TRUE(texts.contains(QStringLiteral("TOTAL DECLARATIE (3 pozitii)")));
    EXPECT_TRUE(dialogs().records().isEmpty()) << messages().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
