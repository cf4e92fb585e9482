/*
 * Implements the handlers a grid window calls from its events, from printing and typed search to
 * the check of a pick-list value. They share state through shared(), which supplies the row
 * colours and the user name and keeps the search text between key presses. Steps that touch the
 * grid or a recordset mostly run inside goOn, so a failed step does not stop the code after it.
 * Flags read after such a block are therefore set beforehand to the value a failure should leave.
 */
#include "core/grid_behaviours.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "core/window_helpers.h"
#include "platform/core/go_on.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/status_label.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_events.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/number_format.h"
#include "platform/report/print_settings.h"
#include "platform/ui/fonts.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>

namespace qo::core {

namespace {

const QString SearchPrefix = QStringLiteral("In curs de cautare : ");

// QLabel::setText is not virtual, so a call through QLabel* would miss a version that StatusLabel
// declares itself; the cast selects that one. A null label is ignored.
void setLabel(QLabel* label, const QString& text) {
    if (!label)
        return;
    if (auto* status = qobject_cast<platform::forms::StatusLabel*>(label))
        status->setText(text);
    else
        label->setText(text);
}

// Reads text back with the same type distinction setLabel makes when writing. Unlike setLabel it
// needs a non-null label, which Show_Stored_Cell checks first.
QString labelText(const QLabel* label) {
    if (const auto* status = qobject_cast<const platform::forms::StatusLabel*>(label))
        return status->text();
    return label->text();
}

} // namespace

platform::report::PrintSettings Grid_Print_Settings(const QString& windowCaption,
                                                    const Grid_Print_Setup& setup) {
    platform::report::PrintSettings s;
    s.paper = QPageSize::A4;
    s.orientation = setup.orientation;
    s.marginTop = setup.topMargin;
    s.marginBottom = setup.bottomMargin;
    s.marginLeft = setup.leftMargin;
    s.marginRight = setup.rightMargin;
    s.pageHeader = setup.pageHeader;
    s.pageHeaderBold = true;
    s.pageFooter = setup.pageFooter.isEmpty() ? platform::report::defaultPageFooter(shared().Login_User_Name)
                                              : setup.pageFooter;
    s.pageFooterFont = platform::ui::makeFont(platform::ui::fontnames::TimesNewRoman, 7);
    s.previewTitle =
        platform::dialogs::applicationTitle() + QStringLiteral("  REPORT - ") + windowCaption.toUpper();
    return s;
}

// With prefix "Document: ", an empty number, date "01.02.2024" and supplier "ABC" the result is
// "Document: xxx din: 01.02.2024  //  ABC".
QString Document_Print_Heading(const QString& prefix, const QString& number, const QString& date,
                               const QString& supplier) {
    return prefix + (number.isEmpty() ? QStringLiteral("xxx") : number) + QStringLiteral(" din: ") +
           (date.isEmpty() ? QStringLiteral("XXX") : date) + QStringLiteral("  //  ") + supplier;
}

void Apply_Grid_Colors(platform::grid::Grid& grid) {
    const SharedState& s = shared();
    grid.setRowColors(quint32(s.Even_Row_Back_Color), quint32(s.Odd_Row_Back_Color));
    grid.setAlternatingRows(true);
    grid.setHighlightColors(quint32(s.Highlight_Row_Back_Color), quint32(s.Highlight_Row_Fore_Color));
}

void Apply_Grid_Colors(platform::grid::MultiColumnCombo& list) {
    const SharedState& s = shared();
    list.setRowColors(quint32(s.Even_Row_Back_Color), quint32(s.Odd_Row_Back_Color));
    list.setHighlightColors(quint32(s.Highlight_Row_Back_Color), quint32(s.Highlight_Row_Fore_Color));
}

void Grid_Print_Preview(QWidget* window, QAbstractButton* printButton, platform::grid::Grid& grid,
                        const Grid_Print_Setup& setup) {
    // A null button skips the reset test and goes straight to the preview.
    if (printButton && Button_Reset(printButton))
        return;
    // The print look and the preview sit in separate goOn blocks, so a failure while changing the
    // look still lets the preview open.
    goOn([&] {
        grid.setAlternatingRows(false);
        grid.setFontName(platform::ui::fontnames::TimesNewRoman);
    });
    goOn([&] {
        const QString caption = window ? window->windowTitle() : QString();
        grid.showPrintPreview(Grid_Print_Settings(caption, setup));
    });
    // The grid's earlier look is not saved: these two fixed values apply whatever it had before
    // the preview.
    grid.setAlternatingRows(true);
    grid.setFontName(platform::ui::fontnames::MsSansSerif);
}

void Incremental_Grid_Search(platform::grid::Grid& grid, platform::db::Recordset& recordset,
                             QLabel* statusLabel, int keyAscii) {
    if (keyAscii == 9 || keyAscii == 10 || keyAscii == 13)
        return;
    // A reference into the shared state, so the text grows from one key press to the next and is
    // common to the grids that use this handler.
    QString& text = shared().Incremental_Search_Text;
    text += QChar(char16_t(keyAscii));
    setLabel(statusLabel, SearchPrefix + text);
    bool found = false;
    // An unknown field, an empty recordset and a failed step all leave found false, and so lead to
    // the restart below.
    goOn([&] {
        const int field = recordset.fieldIndex(grid.currentDataField());
        if (field < 0 || recordset.recordCount() == 0)
            return;
        const QString wanted = text;
        const QLocale locale;
        // Each key searches again from the top: "a" followed by "b" looks for "ab" from the first
        // row, so the hit is the first match in the recordset's order, not the next one after the
        // current row.
        recordset.moveFirst();
        found = recordset.find(
            [field, wanted, locale](const platform::db::Row& row) {
                // A null field never matches. Other values are compared as the text vbStr gives
                // them, so a number is found by its leading digits.
                if (row.isNull(field))
                    return false;
                return platform::numbers::vbStr(row.value(field), locale)
                    .startsWith(wanted, Qt::CaseInsensitive);
            },
            true);
    });
    if (found)
        return;
    // The character that broke the match is dropped with the rest: when "abx" finds nothing, a
    // following "c" searches for "c" alone.
    text.clear();
    setLabel(statusLabel, SearchPrefix);
    goOn([&] {
        if (recordset.recordCount() > 0)
            recordset.moveFirst();
    });
    grid.setFocus(Qt::OtherFocusReason);
}

void Grid_Escape_Key(platform::grid::Grid& grid, platform::db::Recordset* mainRecordset, int& keyCode) {
    if (keyCode != 27)
        return;
    if (grid.cellChanged())
        return;
    goOn([&] { grid.discardRowChanges(); });
    // Cleared between the two blocks, so Esc counts as consumed even when discarding the row
    // failed or there is no main recordset.
    keyCode = 0;
    goOn([&] {
        if (mainRecordset && mainRecordset->editMode() != platform::db::EditMode::None)
            mainRecordset->cancelUpdate();
    });
}

void Report_Grid_Error(QWidget*, platform::grid::Grid&, int dataError, const QString& gridText,
                       int& response) {
    // Set before the code is tested, so that the early return for code 0 also leaves the caller
    // with a defined response.
    response = platform::grid::dataresponse::Continue;
    if (dataError == 0)
        return;
    const QString text = Build_Error_Message(qint16(dataError), QStringLiteral("TDBGrid"), gridText);
    platform::dialogs::msgBox(text, platform::dialogs::Buttons::Ok, platform::dialogs::Icon::Critical,
                              QStringLiteral("EROARE"));
}

void Show_Current_Cell(platform::grid::Grid& grid, QLabel* label) {
    goOn([&] {
        // A null or invalid value leaves only the caption part, as in "COD : ", which
        // Show_Stored_Cell can still recognise by its prefix.
        const QVariant value = grid.currentValue();
        setLabel(label,
                 grid.currentCaption() + QStringLiteral(" : ") +
                     (value.isNull() || !value.isValid() ? QString()
                                                         : platform::numbers::vbStr(value, QLocale())));
    });
}

void Show_Stored_Cell(platform::grid::Grid& grid, QLabel* label, int col) {
    if (!label || col != grid.currentColumnNumber())
        return;
    // A message written while the cell was stored (a look-up's result) stays.
    if (!labelText(label).startsWith(grid.currentCaption() + QStringLiteral(" : ")))
        return;
    Show_Current_Cell(grid, label);
}

bool List_Value_Accepted(platform::grid::Grid& grid, const std::shared_ptr<platform::db::Recordset>& list,
                         bool blankAccepted) {
    const QString typed = grid.editorText();
    if (blankAccepted && Is_Blank(typed))
        return true;
    // Tells a list without a current row from a row whose code is empty. Without this flag an
    // empty typed text would equal the initial empty code and be accepted.
    bool current = false;
    QString code;
    goOn([&] {
        if (list && !list->bof() && !list->eof()) {
            code = list->value(0).toString();
            current = true;
        }
    });
    // The whole texts are compared, without trimming: "ro" is accepted for "RO", but "r" is not.
    if (current && typed.toUpper() == code.toUpper())
        return true;
    platform::dialogs::msgBox(QStringLiteral("Selectati o valoare din lista"), platform::dialogs::Buttons::Ok,
                              platform::dialogs::Icon::Critical, QStringLiteral("Mesaj"));
    // The zero timer runs from the event loop, after this function has returned its refusal. The
    // grid may be destroyed before then; QPointer turns null in that case, and as the timer's
    // context object the grid also cancels the call.
    QPointer<platform::grid::Grid> shown = &grid;
    QTimer::singleShot(0, shown, [shown] {
        if (shown)
            shown->openDropDown();
    });
    return false;
}

} // namespace qo::core
