/*
 * Builds a SELECT from the ticked columns and the conditions of a field list, tests SQL text for
 * refused words, and doubles or undoubles apostrophes. generateSelect walks the recordset once,
 * growing the column list and the conditions side by side, then trims the trailing separators. It
 * moves the caller's cursor and may rewrite date values.
 */
#include "reports/query_builder.h"

#include "core/value_tests.h"
#include "platform/db/recordset.h"
#include "platform/numbers/date_text.h"

namespace qo::reports::querybuilder {

const QStringList& refusedWords() {
    static const QStringList words = {
        QStringLiteral("UPDATE"), QStringLiteral("INSERT"),   QStringLiteral("DELETE"),
        QStringLiteral("EXEC"),   QStringLiteral("EXECUTE"),  QStringLiteral("ALTER"),
        QStringLiteral("DROP"),   QStringLiteral("DATABASE"), QStringLiteral("BACKUP"),
        QStringLiteral("CREATE"), QStringLiteral("OPEN"),     QStringLiteral("CLOSE"),
        QStringLiteral("SET"),    QStringLiteral("GRANT"),    QStringLiteral("RESTORE"),
        QStringLiteral("REVOKE")};
    return words;
}

QString refusedWord(const QString& sql) {
    const QString text = sql.toUpper();
    // Words are found as substrings, in list order: a column called Offset is refused for SET, and
    // EXECUTE is reported as EXEC.
    for (const QString& word : refusedWords())
        if (text.contains(word))
            return word;
    return {};
}

QString refusedMessage(const QString& word) {
    return QStringLiteral("Nu este permis sa rulati comanda :") + word;
}

Generated generateSelect(platform::db::Recordset& fields, const QLocale& locale) {
    QString select = QStringLiteral("SELECT ");
    QString where = QStringLiteral("WHERE ");
    const int name = fields.fieldIndex(QStringLiteral("FieldName"));
    const int type = fields.fieldIndex(QStringLiteral("DataType"));
    const int table = fields.fieldIndex(QStringLiteral("TableName"));
    const int operation = fields.fieldIndex(QStringLiteral("Semn"));
    const int value = fields.fieldIndex(QStringLiteral("Valoare"));
    const int shown = fields.fieldIndex(QStringLiteral("Afiseaza"));
    for (fields.moveFirst(); !fields.eof(); fields.moveNext()) {
        const QString column = fields.value(name).toString();
        const QVariant tick = fields.value(shown);
        if (!tick.isNull() && tick.toBool())
            select += fields.value(table).toString() + QStringLiteral(".[") + column + QStringLiteral("], ");
        const QVariant operationTemplate = fields.value(operation);
        if (core::Is_Blank(operationTemplate))
            continue;
        // The converted date goes into the recordset itself, and the condition below reads it back
        // from there; text that does not parse stays as typed.
        if (fields.value(type).toString() == QLatin1String("D") && !core::Is_Blank(fields.value(value))) {
            if (const auto date = platform::numbers::parseUserDate(fields.value(value).toString(), locale)) {
                fields.setValue(value, platform::numbers::mdy(*date));
                fields.update();
            }
        }
        const QString pattern = operationTemplate.toString();
        const QVariant searched = fields.value(value);
        // A missing value stops the whole generation: the SQL comes back empty, with the column's
        // name beside it.
        if (pattern.contains(QLatin1String("Valoare"), Qt::CaseInsensitive) && core::Is_Blank(searched)) {
            fields.moveFirst();
            return {{}, column};
        }
        const QString literal = searched.isNull() ? QString() : doubledQuotes(searched.toString());
        where += QLatin1Char('[') + column + QStringLiteral("] ") +
                 QString(pattern).replace(QLatin1String("Valoare"), literal) + QStringLiteral(" AND ");
    }
    // The loop ends past the last row, so the cursor must go back before the table name is read
    // for FROM.
    fields.moveFirst();
    if (select == QLatin1String("SELECT "))
        select.clear();
    else
        select = select.left(select.size() - 2) + QStringLiteral(" FROM ") + fields.value(table).toString();
    // Each condition ends in " AND ", five characters; dropping four leaves one trailing space.
    if (where == QLatin1String("WHERE "))
        where.clear();
    else
        where.chop(4);
    return {select + QLatin1Char(' ') + where, {}};
}

QString doubledQuotes(const QString& sql) {
    return QString(sql).replace(QLatin1String("'"), QLatin1String("''"));
}

// Meant for text that went through doubledQuotes: in other text an empty literal '' would shrink
// to a single apostrophe.
QString undoubledQuotes(const QString& stored) {
    return QString(stored).replace(QLatin1String("''"), QLatin1String("'"));
}

} // namespace qo::reports::querybuilder
