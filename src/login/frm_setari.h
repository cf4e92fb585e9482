#pragma once

#include "platform/forms/form.h"

#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace qo::platform::forms {
class ActionButton;
class TabPages;
} // namespace qo::platform::forms
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::login {

// The workstation's settings on four pages (server, decimals, colours, other): every control whose name
// holds "_" edits the setting its name gives (settings::bindingOf). "OK" checks the values, points the
// report catalogue at the report folder, writes every value, reloads the settings variables and
// repaints the main window's menu bar; "Renunta" writes nothing. Opened modal by the main menu.
class Frm_Setari : public platform::forms::Form {
    Q_OBJECT
public:
    Frm_Setari();

    void onLoad() override;

    // The back colour of a colour label, as an OLE value.
    static quint32 colourOf(const QLabel* label);

private:
    void readValues();
    void loadSeries();
    void chooseColour(QLabel* label);
    void onOk();
    // Steps of "OK" that may refuse; false after the message.
    bool mandatoryValuesGiven();
    bool decimalsAreNumbers();
    bool reportFolderHoldsDefinitions();
    void takeSaveFolder();
    void writeValues();
    QString textOf(const QString& control) const;

    platform::forms::TabPages* TabSetari;
    QList<QFrame*> Frame1;
    QLineEdit* MSSQL_ServerName;
    QCheckBox* MSSQL_WinNTSecurity;
    QLineEdit* MSSQL_DataBaseName;
    QLineEdit* Zecimale_ZecRotCalcule;
    QLineEdit* Zecimale_ZecRotValuta;
    QLineEdit* Zecimale_ZecRotLEI;
    QLineEdit* Zecimale_NrZecTaxare;
    QList<QLabel*> colourLabels_; // Culori_..., in the order of the buttons CmdSelCuloare1..5
    QLineEdit* Diverse_ReportDefinitionPath;
    QLineEdit* Diverse_DirectorSalvare;
    platform::grid::MultiColumnCombo* Diverse_SerieFactura;
    platform::forms::ActionButton* CmdOK;
    platform::forms::ActionButton* CmdCancel;
};

} // namespace qo::login
