#pragma once

// Shared set-up of the declaration lines tests: a fresh server with the common and a company database, the
// two login connections in the shared state, the pick list registered, three customs codes (one of 2015,
// two of 2016, one with a supplementary unit), three lines of March 2016's arrivals of "RO123" (fiscal
// values 100, 200, 50, statistical 110, 220, 55, net 10, 20, 5; origins IT, DE, DE) and one line of April,
// Intrastat_Filter on March; and the typing and reading helpers over the grid under test.
#include "core/shared_state.h"
#include "intrastat/declaration_grid_format.h"
#include "intrastat/declaration_month.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "reference/frm_cautaretabele.h"
#include "reference/reference_forms.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace qo::test {

class DeclarationLinesFixture : public SessionFixture {
protected:
    using Grid = platform::grid::Grid;

    void SetUp() override {
        SessionFixture::SetUp();
        reference::registerReferenceForms();
        openSession();
        auto& s = core::shared();
        // One code of another year, a code with a supplementary unit and one without.
        s.Common_Connection->execute(QStringLiteral(
            "INSERT INTO HS_8 (HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START, AN_END, HS6_COD) VALUES "
            "('11111111', '111111110000', 'Doar 2015', NULL, 2015, 2015, '111111'), "
            "('22222222', '222222220000', 'Cu unitate 2016', 'p/st', 2016, 2016, '222222'), "
            "('33333333', '333333330000', 'Fara unitate 2016', NULL, 2016, 2016, '333333')"));
        // Three lines of March 2016's arrivals (totals 350, 385, 35) and one of April.
        const struct {
            const char* luna;
            int position;
            const char* origin;
            int fiscal, statistical, net;
        } lines[] = {{"3", 1, "IT", 100, 110, 10},
                     {"3", 2, "DE", 200, 220, 20},
                     {"3", 3, "DE", 50, 55, 5},
                     {"4", 1, "AT", 999, 999, 9}};
        for (const auto& l : lines)
            company().execute(
                QStringLiteral(
                    "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, "
                    "Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Nat_Tranz, "
                    "Incoterms, Mod_Transp) VALUES ('I', 'RO123', '2016', ?, ?, '33333333', 'Marfa', "
                    "?, 'DE', 'RO', ?, ?, ?, '1.1', 'DAP', '3')"),
                {QLatin1String(l.luna), l.position, QLatin1String(l.origin), l.fiscal, l.statistical, l.net});
        s.Intrastat_Filter = intrastat::DeclarationMonth{"I", "RO123", "2016", "3"}.filter();
    }

    QWidget* keyTarget() const {
        return grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid);
    }
    void key(Qt::Key k) {
        QTest::keyClick(keyTarget(), k);
        QApplication::processEvents();
    }
    void typeInto(int row, int c, const QString& text) {
        ASSERT_TRUE(grid->setCurrentCell(row, c));
        QTest::keyClick(keyTarget(), Qt::Key_F2);
        if (auto* editor = grid->cellEditor())
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        for (QChar ch : text)
            QTest::keyClick(keyTarget(), ch.toLatin1());
    }
    // Types text into a cell, replacing what it held, and leaves the cell.
    void typeCell(int row, int c, const QString& text) {
        typeInto(row, c, text);
        if (text.isEmpty())
            QTest::keyClick(keyTarget(), Qt::Key_Delete);
        key(Qt::Key_Return);
    }
    QString text(int c) const {
        const QVariant v = grid->cellValue(c);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    int lineCount() const { return int(grid->recordset()->recordCount()); }
    QStringList storedColumn(const QString& column, const QString& luna = QStringLiteral("3")) const {
        auto rows = company().query(QStringLiteral("SELECT ") + column +
                                        QStringLiteral(" FROM INTRASTAT WHERE Luna = ? ORDER BY Pozitia"),
                                    {luna});
        QStringList out;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            out << (rows->value(0).isNull() ? QStringLiteral("<null>") : rows->value(0).toString());
        return out;
    }
    // Answers the pick list from a timer: records the codes it offers, then chooses `choice`.
    void pickOnOpen(QStringList* offered, const QString& choice) {
        QTimer::singleShot(0, [offered, choice] {
            auto* list = platform::forms::registry().find<reference::Frm_CautareTabele>(
                QLatin1String(reference::Frm_CautareTabele::Name));
            ASSERT_NE(list, nullptr);
            auto* listGrid = list->control<Grid>(QStringLiteral("GridCautare"));
            const auto& rows = list->listRecordset();
            QStringList codes;
            for (qsizetype i = 0; i < rows->recordCount(); ++i)
                codes << rows->rowAt(i).value(0).toString();
            if (offered)
                *offered = codes;
            ASSERT_TRUE(listGrid->setCurrentCell(int(codes.indexOf(choice)), 0));
            QTest::keyClick(listGrid, Qt::Key_Return);
        });
    }

    // Fills every mandatory value of the current line (its position and month key aside).
    void fillLine() {
        const QList<QPair<int, QVariant>> values = {
            {intrastat::declaration_column::Cod_NC, QStringLiteral("33333333")},
            {intrastat::declaration_column::Descriere, QStringLiteral("Piesa")},
            {intrastat::declaration_column::Tara_Orig, QStringLiteral("FR")},
            {intrastat::declaration_column::Tara_Exp, QStringLiteral("FR")},
            {intrastat::declaration_column::Tara_Dest, QStringLiteral("DE")},
            {intrastat::declaration_column::Val_Fiscala, 10},
            {intrastat::declaration_column::Val_Stat, 11},
            {intrastat::declaration_column::Net, 1},
            {intrastat::declaration_column::Nat_Tranz, QStringLiteral("1.1")},
            {intrastat::declaration_column::Incoterms, QStringLiteral("DAP")},
            {intrastat::declaration_column::Mod_Transp, QStringLiteral("3")}};
        for (const auto& [c, v] : values)
            ASSERT_TRUE(grid->setCellValue(c, v)) << c;
    }
    QString lastMessage() const {
        return dialogs().records().isEmpty() ? QString() : dialogs().records().last().line();
    }

    Grid* grid = nullptr; // the grid under test
};

} // namespace qo::test
