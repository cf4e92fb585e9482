/*
 * Supplies the structure editor with its SQL texts, combo items, layout decisions and destination
 * lists, without touching a window. The functions keep no state of their own; the two destination
 * lookups get their connection from the caller, since tables come from the common database and
 * columns from the company one.
 */
#include "import/structure_editor.h"

#include "platform/core/paths.h"
#include "platform/core/text_files.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace qo::import::structure {

platform::db::SqlFilter nameFilter(const QString& name) {
    return platform::db::SqlFilter().textEquals(QStringLiteral("Nume_structura"), name);
}

// The filter text is appended directly to the table name, so it has to bring its own leading space
// and WHERE. Only text is returned: the caller must bind the parameters of the same filter.
QString headerSql(const platform::db::SqlFilter& filter) {
    return QStringLiteral("SELECT * FROM StructuraFisiereAntet") + filter.sql();
}

// The order of the SELECT list is tied to the field position constants in the header, NameField =
// 0 to AntetCopyField = 10. A column inserted in the middle would shift the positions after it.
QString columnsSql() {
    return QStringLiteral(
        "SELECT Nume_Structura, Numar_Coloana, Caracter_Inceput, Caracter_Sfirsit, Antet, "
        "Tabel_Destinatie, Dest_ColumnName, Format, Valoare_Implicita, Marime_Maxima, Antet "
        "FROM StructuraFisiereContinut WHERE Nume_Structura = ? ORDER BY Antet DESC, "
        "Numar_Coloana");
}

const QStringList& listCombos() {
    static const QStringList combos = {QStringLiteral("ModPreluare"),    QStringLiteral("TipFisier"),
                                       QStringLiteral("ExtensieFisier"), QStringLiteral("FormatNr"),
                                       QStringLiteral("DataBaseFormat"), QStringLiteral("Structura"),
                                       QStringLiteral("Delimitator")};
    return combos;
}

// The combo name is part of the file name: "TipFisier" gives
// System/ComboBox/Frm_Structura_Fisiere.TipFisier.txt, so renaming a combo means renaming its
// file.
QString listFilePath(const QString& combo) {
    return platform::paths::progPath(QStringLiteral("System/ComboBox/") + QLatin1String(EditorName) +
                                     QLatin1Char('.') + combo + QStringLiteral(".txt"));
}

QStringList listItems(const QString& combo) {
    QStringList items;
    try {
        // The whole file is read before the first item is added, so a failed read gives an empty
        // list, not a partial one.
        for (const QString& line : platform::textfiles::readLines(listFilePath(combo)))
            if (!line.isEmpty())
                items << line;
    } catch (const std::exception&) {
        // A missing list leaves the box to typed text.
    }
    return items;
}

Kind kindOf(const QString& text) {
    if (text == QLatin1String("TEXT"))
        return Kind::Text;
    if (text == QLatin1String("EXCEL"))
        return Kind::Excel;
    if (text == QLatin1String("DATABASE"))
        return Kind::Database;
    return Kind::Other;
}

bool isDelimited(const QString& structure) {
    return structure.toUpper() == QLatin1String("DELIMITATA");
}

// The match on "FIXA" is exact, whereas isDelimited ignores case: "Fixa" therefore counts neither
// as fixed-width nor as delimited.
bool showsCharacterColumns(Kind kind, const QString& structure) {
    return kind == Kind::Text && structure == QLatin1String("FIXA");
}

// Letters match in capitals only, so "n" gives no format. The spelling "NUMBER" matters beyond the
// editor, because Prepare_Delimited_Text compares a column's Format with exactly that text.
std::optional<QString> formatOfTypeLetter(const QString& letter) {
    if (letter == QLatin1String("T"))
        return QStringLiteral("TEXT");
    if (letter == QLatin1String("N"))
        return QStringLiteral("NUMBER");
    if (letter == QLatin1String("D"))
        return QStringLiteral("DATA");
    if (letter == QLatin1String("B"))
        return QStringLiteral("BOOLEAN");
    return std::nullopt;
}

std::shared_ptr<platform::db::Recordset> destinationTables(platform::db::Connection& common,
                                                           const QString& destination) {
    auto list = common.query(QStringLiteral("SELECT * FROM Cmb_Tabel WHERE Destinatia = ?"), {destination});
    list->setReadOnly();
    return list;
}

std::shared_ptr<platform::db::Recordset> destinationColumns(platform::db::Connection& company,
                                                            const QString& table) {
    platform::db::Command command(company, QStringLiteral("Return_Nume_Field_Tabel"),
                                  platform::db::CommandKind::StoredProcedure);
    // The parameter list is refreshed first because the value is then set by position in it.
    command.refreshParameters();
    command.setValue(1, table);
    command.execute();
    auto list = command.recordset();
    // The command may yield no recordset; null is then returned as it is, and the caller has to
    // test for it.
    if (list)
        list->setReadOnly();
    return list;
}

} // namespace qo::import::structure
