#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace qo::platform::db {
class Recordset;
}

// What the query builder ("Rapoarte Dinamice") does with texts: the statement it writes from the field
// list, the words it refuses in a user's SQL, and the form its saved statements are kept in.
namespace qo::reports::querybuilder {

// The words a user's SQL text may not hold, in the order they are looked for ("EXEC" before
// "EXECUTE").
const QStringList& refusedWords();

// The first refused word found anywhere in the text, ignoring case (also inside longer words, names,
// quoted values and comments); "" when the text holds none.
QString refusedWord(const QString& sql);

// "Nu este permis sa rulati comanda :" followed by the word.
QString refusedMessage(const QString& word);

// A statement written from the field list, or the column whose operator lacks its value.
struct Generated {
    QString text;
    QString missingValueColumn; // "" when the text was written
};

// Writes the SELECT of the field list (fields FieldName, DataType, TableName, Semn, Valoare, Afiseaza),
// its rows visited from the first: every ticked column "<table>.[<column>], " into the select part and,
// for every row with an operator template, "[<column>] " + the template with "Valoare" replaced by the
// value (single quotes doubled) + " AND " into the where part. A date column's value is rewritten in the
// list as "mm-dd-yyyy" when it reads as a date in `locale` (it stays as typed when it does not). The
// first row whose template holds "Valoare" (ignoring case) without a value stops the visit: later rows
// are not seen and no text is given. The list is left at its first row.
Generated generateSelect(platform::db::Recordset& fields, const QLocale& locale);

// The form a saved statement is stored in (every single quote doubled), and back.
QString doubledQuotes(const QString& sql);
QString undoubledQuotes(const QString& stored);

} // namespace qo::reports::querybuilder
