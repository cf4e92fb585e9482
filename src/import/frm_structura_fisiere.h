#pragma once

#include "platform/forms/form.h"

#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qo::platform::binding {
class Binder;
}
namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::import {

// "Setare preluare fisiere": one import structure, its header bound to the boxes of the window and its
// column rows edited in the grid below them. Document_Mode 2 opens a new structure, any other value the
// structure Import_Model_Filter names. The header is written by "Retine Modificari" or when the grid
// takes the focus; column rows are written as the grid leaves them.
class Frm_Structura_Fisiere : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Structura_Fisiere";

    Frm_Structura_Fisiere();
    ~Frm_Structura_Fisiere() override;

    void onLoad() override;
    void onUnload() override;

    const std::shared_ptr<platform::db::Recordset>& header() const { return Header_Recordset; }
    const std::shared_ptr<platform::db::Recordset>& columns() const { return Column_Recordset; }
    const std::shared_ptr<platform::db::Recordset>& tableList() const { return Table_List; }
    const std::shared_ptr<platform::db::Recordset>& columnList() const { return Column_List; }
    platform::grid::Grid* grid() const { return ListaTabel; }

    // The Validate handlers of the kind and structure boxes, the save of the header and the grid's entry.
    void TipFisier_Validate();
    void Structura_Validate(bool& cancel);
    // Writes the header row; a refusal shows its error and keeps the row in edit (false).
    bool saveHeader();
    void CmdUpdate_Click();
    void ListaTabel_GotFocus();

private:
    void buildControls();
    void hookGrid();
    QComboBox* combo(const char* name, int left, int top, int width);
    QLineEdit* textBox(const char* name, int left, int top, int width);
    QLabel* caption(QWidget* control, const QString& text);
    void placeRight(QWidget* control, int top);
    void placeSortOrderLeft();
    void setShown(QWidget* control, bool shown);
    QString kindText() const;
    QString structureText() const;
    QVariant headerValue(const char* field) const;
    void setUpGrid(const QString& kind, const QString& structure);
    void loadColumns();
    void applyColumns();
    void destinationColumnEntered();
    void afterDestinationUpdate(int col);

    QLineEdit* NumeSalvare = nullptr;
    QComboBox* ModPreluare = nullptr;
    QComboBox* TipFisier = nullptr;
    QComboBox* ExtensieFisier = nullptr;
    QLineEdit* SimbolPref = nullptr;
    QComboBox* FormatNr = nullptr;
    QLineEdit* DefaultLocation = nullptr;
    QComboBox* Structura = nullptr;
    QCheckBox* ExistaCapTabel = nullptr;
    QComboBox* Delimitator = nullptr;
    QLineEdit* WorkSheetName = nullptr;
    QComboBox* DataBaseFormat = nullptr;
    QLineEdit* DataBaseName = nullptr;
    QLineEdit* TableName = nullptr;
    QLineEdit* SortOrder = nullptr;
    QPlainTextEdit* SchemaIni = nullptr;
    QPushButton* CmdUpdate = nullptr;
    platform::grid::Grid* ListaTabel = nullptr;
    QHash<QWidget*, QLabel*> captions_;

    std::shared_ptr<platform::db::Recordset> Header_Recordset;
    std::shared_ptr<platform::db::Recordset> Column_Recordset;
    std::shared_ptr<platform::db::Recordset> Table_List;
    std::shared_ptr<platform::db::Recordset> Column_List;
    std::unique_ptr<platform::binding::Binder> binder_;
    QString shownName_; // the structure whose column rows the grid shows
    bool newStructure_ = false;
    bool characterColumns_ = false;
};

} // namespace qo::import
