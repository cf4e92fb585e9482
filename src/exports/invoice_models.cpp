#include "exports/invoice_models.h"

#include "core/control_values_file.h"
#include "exports/new_invoice.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/dialogs/dialog_service.h"

#include <QDir>

namespace qo::exports {

namespace {

const QString LastInvoice = QStringLiteral("_UltimaFactura");

} // namespace

QString Invoice_Models_Folder() {
    return platform::paths::progPath(QStringLiteral("System/FacturiExport/Modele"));
}

QString Model_Name_From_Answer(const QString& answer) {
    if (answer.isEmpty())
        return LastInvoice;
    QString name = answer;
    for (const QChar c : {u'.', u'!', u'@', u'%', u'&', u'*'})
        name.replace(c, QLatin1Char('_'));
    return name;
}

bool Is_Creatable_Model_Name(const QString& name) {
    static const QString refused = QStringLiteral("\\/:?\"<>|");
    for (const QChar c : name)
        if (refused.contains(c) || c.category() == QChar::Other_Control)
            return false;
    return !name.isEmpty();
}

QStringList List_Invoice_Models() {
    QStringList names;
    for (const QString& file : platform::paths::listFolder(Invoice_Models_Folder())) {
        const qsizetype dot = file.indexOf(QLatin1Char('.'));
        if (dot > 0)
            names << file.left(dot);
    }
    return names;
}

void Write_Invoice_Model(const QString& name, const QList<QWidget*>& controls) {
    const QString path = Invoice_Model_Path(name);
    if (!Is_Creatable_Model_Name(name) || !QDir().mkpath(Invoice_Models_Folder()))
        throw Error::standard(err::PathFileAccess, path);
    core::ControlValuesRules rules;
    rules.writeBreaksAsBars = true;
    rules.writtenValues = {{QStringLiteral("Cmd_Excel"), QStringLiteral("0")}};
    if (!core::Write_Control_Values(path, controls, rules))
        throw Error::standard(err::PathFileAccess, path);
}

void Save_Invoice_Model(const QList<QWidget*>& controls) {
    const std::optional<QString> answer = platform::dialogs::inputBox(
        QStringLiteral("Introduceti numele sub care se va salva"), QStringLiteral("Nume salvare / stocare"));
    Write_Invoice_Model(Model_Name_From_Answer(answer.value_or(QString())), controls);
}

} // namespace qo::exports
