#pragma once

// Shared set-up of the package windows' tests: a fresh server with the common and a company database,
// the two login connections, the export and reference windows registered, and invoice "EXP1" of
// 05.02.2024 with the lines 1 "A1", 2 "A1" and 3 "B2", beside invoice "EXP2" whose line 1 is "A1" too.
#include "core/shared_state.h"
#include "exports/export_document.h"
#include "exports/export_forms.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "reference/frm_cautaretabele.h"
#include "reference/reference_forms.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTimer>

#include <functional>

namespace qo::test {

class PackagesFixture : public SessionFixture {
protected:
    static inline const QDate InvoiceDate{2024, 2, 5};
    static inline const QString DateText = QStringLiteral("05.02.2024");

    void SetUp() override {
        SessionFixture::SetUp();
        exports::registerExportForms();
        reference::registerReferenceForms();
        openSession();
        for (const char* number : {"EXP1", "EXP2"})
            company().execute(
                QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                               "Data_Livrarii, Moneda, Curs_Schimb, Mod_Calcul, Proc_TVA) "
                               "VALUES (?, ?, ?, 'EUR', 5, '1', 19)"),
                {QLatin1String(number), InvoiceDate, InvoiceDate});
        const struct {
            const char* number;
            int position;
            const char* article;
            const char* name;
        } lines[] = {{"EXP1", 1, "A1", "Surub"},
                     {"EXP1", 2, "A1", "Surub"},
                     {"EXP1", 3, "B2", "Piulita"},
                     {"EXP2", 1, "A1", "Surub"}};
        for (const auto& l : lines)
            company().execute(
                QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                               "Pozitia, Cod_MA_PF, Denumire, Cantitate, Valoare, Net) "
                               "VALUES (?, ?, ?, ?, ?, 1, 1, 1)"),
                {QLatin1String(l.number), InvoiceDate, l.position, QLatin1String(l.article),
                 QLatin1String(l.name)});
    }

    // A stored package row of the invoice: number, date, position, article, code, main, label, count.
    void storePackage(const QString& number, int position, const QString& article, const QString& code,
                      int main, const QString& label, int count) {
        company().execute(
            QStringLiteral("INSERT INTO Factura_Export_Ambalare (Document_Numar, Document_Data, "
                           "Pozitia, Cod_MA_PF, Cod_Ambalaj, Pachet_Principal, Eticheta_Pachet, "
                           "Nr_Pachete, Lungime, Latime, Inaltime, Greutate_Ambalaj) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 2, 3, 4)"),
            {number, InvoiceDate, position, article, code, main, label, count});
    }

    // The stored package rows of the invoice, one text each: "position article code main label count
    // length width height weight", in label, position and code order.
    QStringList stored(const QString& number = QStringLiteral("EXP1")) const {
        auto rs = company().query(
            QStringLiteral("SELECT Pozitia, Cod_MA_PF, Cod_Ambalaj, Pachet_Principal, Eticheta_Pachet, "
                           "Nr_Pachete, Lungime, Latime, Inaltime, Greutate_Ambalaj FROM "
                           "Factura_Export_Ambalare WHERE Document_Numar = ? AND Document_Data = ? "
                           "ORDER BY Eticheta_Pachet, Pozitia, Cod_Ambalaj, Nr_Pachete"),
            {number, InvoiceDate});
        QStringList out;
        for (qsizetype r = 0; r < rs->recordCount(); ++r) {
            QStringList fields;
            for (int f = 0; f < rs->fieldCount(); ++f) {
                const QVariant v = rs->rowAt(r).value(f);
                fields << (v.isNull() ? QStringLiteral("<null>") : textOf(v));
            }
            out << fields.join(u' ');
        }
        return out;
    }

    // A value as plain text: numbers without trailing zeros, flags as 1 and 0.
    static QString textOf(const QVariant& v) {
        if (v.isNull())
            return {};
        if (v.metaType().id() == QMetaType::QString)
            return v.toString();
        if (v.metaType().id() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (const auto d = Decimal::fromVariant(v))
            return d->normalized().toString();
        return v.toString();
    }

    static QWidget* keyTarget(platform::grid::Grid& grid) {
        return grid.cellEditor() ? grid.cellEditor() : static_cast<QWidget*>(&grid);
    }
    // Types text into a cell (the new-row line is row recordCount()) and leaves the cell with Enter.
    static void typeCell(platform::grid::Grid& grid, int row, int c, const QString& text) {
        ASSERT_TRUE(grid.setCurrentCell(row, c));
        for (QChar ch : text)
            QTest::keyClick(keyTarget(grid), ch.toLatin1());
        QTest::keyClick(keyTarget(grid), Qt::Key_Return);
        QApplication::processEvents();
    }
    static int newRowLine(platform::grid::Grid& grid) { return int(grid.recordset()->recordCount()); }

    // Runs `act` while the pick list is expected: `onList` sees the list's rows and returns the row to
    // choose (-1 closes it without a choice).
    static void withPickList(const std::function<int(const QStringList& firstColumns)>& onList,
                             const std::function<void()>& act, bool* shown = nullptr) {
        QTimer::singleShot(0, [=] {
            auto* list = platform::forms::registry().find<reference::Frm_CautareTabele>(
                QLatin1String(reference::Frm_CautareTabele::Name));
            if (shown)
                *shown = list != nullptr;
            if (!list)
                return;
            QStringList rows;
            const auto& rs = list->listRecordset();
            for (qsizetype i = 0; rs && i < rs->recordCount(); ++i) {
                QStringList fields;
                for (int f = 0; f < rs->fieldCount(); ++f)
                    fields << textOf(rs->rowAt(i).value(f));
                rows << fields.join(u' ');
            }
            const int chosen = onList(rows);
            auto* listGrid = list->control<platform::grid::Grid>(QStringLiteral("GridCautare"));
            if (chosen < 0) {
                platform::forms::registry().unload(list);
                return;
            }
            listGrid->setCurrentCell(chosen, 0);
            QTest::keyClick(listGrid, Qt::Key_Return);
        });
        act();
    }
};

} // namespace qo::test
