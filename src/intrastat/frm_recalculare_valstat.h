#pragma once

#include "intrastat/declaration_month.h"
#include "platform/core/error.h"
#include "platform/forms/form.h"

#include <QString>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::grid {
class Grid;
}
struct ErrorInfo;

namespace qo::intrastat {

// The statistical-value adjustment of one declaration month, apart from its window: the month's groups
// from the server as rows the user may edit in memory, and their hand-over to the server.
class ValStatAdjustment {
public:
    ValStatAdjustment(platform::db::Connection& company, DeclarationMonth month);

    // The grouping procedure of a flow: the arrivals' for "I" (in any case), the dispatches' otherwise.
    static QString groupingProcedure(const QString& tip);

    // The month's group rows, copied into a recordset whose edits stay in memory. Raises what the server
    // raises.
    std::shared_ptr<platform::db::Recordset> fetchGroups() const;

    // Hands every group row, first to last, to Intrastat_Recalaculeaza_Statistic (parameter n+1 = column
    // n), all in one transaction with a savepoint per row; `afterRow` runs after each row. The first
    // failing row rolls every group back and raises its error. No rows, no call.
    void apply(platform::db::Recordset& groups, const std::function<void()>& afterRow = {}) const;

private:
    platform::db::Connection& company_;
    DeclarationMonth month_;
};

// "Ajustare Terminata", CR LF, "APASATI BUTONUL - "Refresh (Reafisare)"".
QString Adjustment_Done_Text();

// The adjustment window, opened modeless by the declaration editor, which fills its three boxes. On its
// first activation it shows the month's groups of the open editor (flow, fiscal code, year and month
// from the editor's boxes); its button adjusts every group, tells the user to refresh the editor and
// closes. A failed adjustment changes nothing, is shown titled "EROARE", and the window stays.
class Frm_Recalculare_ValStat : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Recalculare_ValStat";

    Frm_Recalculare_ValStat();
    ~Frm_Recalculare_ValStat() override;

    void onActivate() override;
    void onUnload() override;

    platform::grid::Grid& grid() const { return *GridAjustare; }
    const std::shared_ptr<platform::db::Recordset>& groups() const { return groups_; }
    // The month the server calls are made for: the open editor's boxes (this window's when no editor
    // is open, with the company's fiscal code).
    DeclarationMonth editorMonth() const;

private:
    void loadGroups();
    void formatGrid();
    void adjust();

    QLineEdit* TXT_Tip = nullptr;
    QLineEdit* TXT_Anul = nullptr;
    QLineEdit* TXT_Luna = nullptr;
    platform::grid::Grid* GridAjustare = nullptr;
    QPushButton* CmdAjustare = nullptr;
    std::shared_ptr<platform::db::Recordset> groups_;
};

void registerRecalculareValStat();

} // namespace qo::intrastat
