#pragma once

#include "documents/register_context.h"
#include "documents/register_query.h"
#include "platform/db/recordset.h"
#include "platform/forms/form.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::documents {

// What the document registers (purchases, export invoices) share: a read-only list over the register
// query, the heading sort, the search and the filter on a chosen column by its field type, the
// spreadsheet copy, the selection line, the remembered column layout, "Sortare Initiala" and the re-read
// after an editor changed a document. The window builds its own controls and hands the list, the status
// line and the search row over to this part. It is also what the register's commands read of the list
// (RegisterCommandsContext); the window adds its current row's key.
class RegisterListForm : public platform::forms::Form, public RegisterCommandsContext {
    Q_OBJECT
public:
    ~RegisterListForm() override;

    // The list's rows (null when the query failed) and the value of a field, or of a list column by
    // position, in the current row (Empty without one).
    const std::shared_ptr<platform::db::Recordset>& registerRows() const { return Register_Recordset; }
    QVariant currentValue(const QString& field) const;
    QVariant currentColumnValue(int column) const override;
    // The caption of the list column that shows the field (letter case ignored); the field itself when no
    // column shows it.
    QString columnCaption(const QString& field) const override;
    // RegisterCommandsContext: the rows read again (refreshRows) and the window itself.
    void Refresh_Register() override { refreshRows(); }
    platform::forms::Form* registerWindow() override { return this; }
    platform::grid::Grid* list() const { return list_; }

    void sortOnColumn(int column); // a click on a column heading
    void initialSort();            // "Sortare Initiala"
    void search();                 // "Cautare"
    void filter();                 // "Filtrare"
    void exportToExcel();          // "Exporta Excel"

    // Reads the rows again with the same statement and puts the list back on the document it was on
    // (found by its key when the register has one), else on the row at the same place.
    void refreshRows();

protected:
    RegisterListForm() = default;

    // The search row under the list ("Cautare in coloana :" Combo_Field, "Expresie cautata :"
    // Txt_SearchValue, "Cautare", "Filtrare"), built by the window once among its controls.
    void buildSearchRow();
    // The register's buttons, in the column right of the list: a command button (`tip` its tool tip when
    // not empty) and a plain push button, bold in its colour, that acts on every click and has no hover
    // colours.
    platform::forms::ActionButton* commandButton(const char* name, const char* text, const char* tip,
                                                 int top);
    QPushButton* plainButton(const char* name, const char* text, quint32 back, int top, int height);
    // "Sortare Initiala" (CmdSortDoc) above the list, `left` its place.
    QPushButton* sortButton(int left);
    // The controls this part works with; the window calls it once, after building them.
    void setListControls(platform::grid::Grid* list, QLabel* status);

    // The register's columns, in query order.
    virtual const QList<RegisterColumn>& columns() const = 0;
    // The layout file and the layout name of the list.
    virtual QString listLayoutFile() const = 0;
    virtual QString listLayoutName() const = 0;
    // Sets Register_Sql and Register_Order as "Sortare Initiala" opens the list again.
    virtual void setInitialQuery() const = 0;
    // The fields that name one document of the list; none re-finds the row by its place only.
    virtual QStringList keyFields() const { return {}; }

    // The loading steps, each going on after a failure without a message (a query that cannot be read
    // leaves the list empty, with its columns): the window maximised, the document filter emptied, the
    // register opened for changes with `select` and `order`, the rows bound, the list's look, the list grown
    // with the screen (the search row moved down, `buttons` moved right), the split of the first two
    // columns and the remembered layout.
    void loadRegister(platform::db::SqlFilter& documentFilter, const QString& select, const QString& order,
                      const QList<QWidget*>& buttons);
    // The closing steps: the layout saved, the rows released, the register query, period, order and the
    // document filter emptied.
    void unloadRegister(platform::db::SqlFilter& documentFilter);

    // The rows of Register_Sql, Period_Filter and Register_Order bound to the list (raises when the
    // company database is closed).
    void openRegister();

    void showCurrentRow();
    void setStatus(const QString& text);

private:
    void bindRows(std::shared_ptr<platform::db::Recordset> rows);
    // The list's look and columns and the search columns.
    void formatList();
    void resizeToScreen(const QList<QWidget*>& buttons);
    // The column and the text must be given (each refused with its message). The criterion is none when
    // the text cannot be a value of the column.
    bool searchEntriesGiven() const;
    std::optional<platform::db::Predicate> typedCriterion(bool forFilter) const;

    platform::grid::Grid* list_ = nullptr;
    QLabel* status_ = nullptr;
    QComboBox* searchColumn_ = nullptr;
    QLineEdit* searchValue_ = nullptr;
    QList<QWidget*> searchRow_;
    std::shared_ptr<platform::db::Recordset> Register_Recordset;
    int rowsListener_ = 0;
};

} // namespace qo::documents
