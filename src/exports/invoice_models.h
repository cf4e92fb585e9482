#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Invoice models: the header of an export invoice as the editor showed it, kept in a file of its own
// under the program folder ("System/FacturiExport/Modele/<name>.txt", one "name=value" line per
// control, line breaks inside a value written as "|"), from which a new invoice is filled.
namespace qo::exports {

// The folder of the model files.
QString Invoice_Models_Folder();

// The model name for what the user typed: "_UltimaFactura" for nothing, otherwise the text with each
// of ".", "!", "@", "%", "&" and "*" made "_" and all else kept (case and blanks too).
QString Model_Name_From_Answer(const QString& answer);

// False for a name no model file can take: one holding "\", "/", ":", "?", '"', "<", ">", "|" or a
// control character, so that a model is never written outside its folder.
bool Is_Creatable_Model_Name(const QString& name);

// The models listed for choosing: each file of the folder by its name up to the first dot (files of any
// extension; names without a dot passed over), in case-insensitive file-name order. A missing folder
// lists nothing.
QStringList List_Invoice_Models();

// Writes the model `name` whole from the controls, in their order: one line per control with its text
// or check-box state, the button-style check box Cmd_Excel with its resting value 0. A file of that name
// is replaced; a name that cannot be created or a failed write raises 75 (Path/File access error) and
// leaves an earlier file of that name as it was. The folder is made when missing.
void Write_Invoice_Model(const QString& name, const QList<QWidget*>& controls);

// The editor's Save_Invoice_Model: asks the name ("Introduceti numele sub care se va salva", title
// "Nume salvare / stocare", Cancel counting as an empty answer) and writes the model of the controls.
// A failure raises, for the caller to report or pass over.
void Save_Invoice_Model(const QList<QWidget*>& controls);

} // namespace qo::exports
