/*
 * Keeps a fixed set of form controls in a text file of "name=value" lines, and splits a contact
 * person's name for two boxes. One static list of control names governs both directions: reading
 * keeps only lines whose name is in it, and writing walks it from start to end. File errors are
 * caught here, so callers get an empty result or false instead of an exception.
 */
#include "intrastat/declarant_file.h"

#include "core/control_values_file.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/core/text_files.h"

#include <QRegularExpression>

namespace qo::intrastat {

namespace textfiles = platform::textfiles;

const QStringList& Declarant_Controls() {
    static const QStringList names{
        QStringLiteral("TDBCombo2"),      QStringLiteral("TDBCombo1"),
        QStringLiteral("TXT_Oras_Dec"),   QStringLiteral("TXT_Judet_Dec"),
        QStringLiteral("TXT_Sect_Dec"),   QStringLiteral("TXT_CodPostal_Dec"),
        QStringLiteral("TXT_Ap_Dec"),     QStringLiteral("TXT_Sc_Dec"),
        QStringLiteral("TXT_BL_Dec"),     QStringLiteral("TXT_Nr_Dec"),
        QStringLiteral("TXT_Strada_Dec"), QStringLiteral("TXT_Nume_Dec"),
        QStringLiteral("TXT_CUI_Dec"),    QStringLiteral("Check_Dec_Tert"),
        QStringLiteral("TXT_Email"),      QStringLiteral("TXT_Fax"),
        QStringLiteral("TXT_Tel"),        QStringLiteral("TXT_Nume_Prenume"),
        QStringLiteral("TXT_Nume_Pers"),  QStringLiteral("TXT_PozitieCompanie"),
    };
    return names;
}

QString Declarant_File_Path() {
    return platform::paths::progPath(QStringLiteral("System/Default/Frm_INTRASTAT.txt"));
}

DeclarantValues Read_Declarant_File(const QString& path) {
    QStringList lines;
    try {
        lines = textfiles::readLines(path);
    } catch (const Error&) {
        return {};
    }
    DeclarantValues values;
    for (const QString& line : std::as_const(lines)) {
        QString name;
        QString value;
        if (!core::Split_Control_Line(line, name, value))
            continue;
        for (const QString& control : Declarant_Controls())
            if (control.compare(name, Qt::CaseInsensitive) == 0) {
                // The list's spelling is stored, not the file's, so "txt_fax" comes back as
                // "TXT_Fax". A name that the file repeats gives one entry per line.
                values.append({control, value});
                break;
            }
    }
    return values;
}

bool Write_Declarant_File(const QString& path, const DeclarantValues& values) {
    // The pair comes first in the pattern, so a CR LF becomes one "|" and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& control : Declarant_Controls()) {
        QString value;
        // The search runs on after a match, so the last of several entries with the same name
        // wins.
        for (const auto& [name, v] : values)
            if (name.compare(control, Qt::CaseInsensitive) == 0)
                value = v;
        // A break left in the value would spread it over two lines, and the second would no longer
        // belong to the control on reading.
        value.replace(lineBreak, QStringLiteral("|"));
        lines << control + QLatin1Char('=') + value;
    }
    try {
        textfiles::writeLines(path, lines);
    } catch (const Error&) {
        return false;
    }
    return true;
}

QPair<QString, QString> Split_Contact_Person(const QString& person) {
    // The text is searched before trimming: "A B C" gives "A" and "B C", but " A B" gives an empty
    // first part and "A B".
    const qsizetype blank = person.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {QString(), person.trimmed()};
    return {person.left(blank).trimmed(), person.mid(blank + 1).trimmed()};
}

} // namespace qo::intrastat
