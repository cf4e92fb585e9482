/*
 * Rewrites portable DDL into one engine's own words and, separately, reads from the same portable
 * text which columns its tables and views have. The reading takes two steps: scriptDeclarations
 * works from the text alone, then declaredColumns fills in view columns from the catalogue rows
 * known so far. There is no full SQL parser: regular expressions find where a declaration begins,
 * and loops that count parentheses and step over quoted text find where a list or an item ends.
 * Nothing is kept between calls except the compiled static patterns.
 */
#include "server/schema_text.h"

#include "platform/db/sql_text.h"
#include "platform/db/type_text.h"

#include <QRegularExpression>

namespace qo::server {

using platform::db::Backend;
using platform::db::FieldInfo;

QString translateDdl(const QString& portable, Backend backend) {
    // Scripts of shipped rows hold thousands of quoted texts and none of the words: one quick look
    // spares them the walk through every quoted text below.
    static const QRegularExpression anyWord(QStringLiteral(R"(\b(?:CODE\s*\(|FLAG\b|BLOB\b|BYTEA\b))"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!anyWord.match(portable).hasMatch())
        return portable;
    // Quoted texts and comments are alternatives of the pattern so that a match swallows them
    // whole; a FLAG inside '...' or after -- is then never reached as a word. Groups 1 to 3 hold a
    // column name, the spacing after it and the CODE size; group 4 holds a lone type word.
    static const QRegularExpression re(
        QStringLiteral(
            R"('(?:[^']|'')*'|--[^\n]*|/\*.*?\*/|\b(\w+)(\s+)CODE\s*\(\s*(\d+)\s*\)|\b(FLAG|BLOB|BYTEA)\b)"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(portable.size() + 256);
    qsizetype last = 0;
    auto it = re.globalMatch(portable);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(portable).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        if (m.capturedLength(1) > 0) {
            // The column name is matched together with CODE because the PostgreSQL check has to
            // repeat it: "Cod CODE(13)" becomes "Cod citext CHECK (char_length(Cod) <= 13)", and
            // on SQLite "Cod VARCHAR(13) COLLATE NOCASE".
            const QString column = m.captured(1), size = m.captured(3);
            if (backend == Backend::Sqlite)
                out += column + m.captured(2) + QStringLiteral("VARCHAR(") + size +
                       QStringLiteral(") COLLATE NOCASE");
            else
                out += column + m.captured(2) + QStringLiteral("citext CHECK (char_length(") + column +
                       QStringLiteral(") <= ") + size + QLatin1Char(')');
        } else if (m.capturedLength(4) > 0) {
            const QString word = m.captured(4).toUpper();
            if (word == QLatin1String("FLAG"))
                out += QStringLiteral("SMALLINT");
            else
                out += backend == Backend::Sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
        } else {
            // Groups 1 and 4 are both empty here, so the match is a quoted text or a comment and
            // goes out unchanged.
            out += m.captured(0);
        }
    }
    out += QStringView(portable).mid(last);
    return out;
}

namespace {

// The items of a parenthesised list, split at top-level commas.
QStringList topLevelItems(const QString& body) {
    QStringList items;
    // Depth keeps the comma of a type out of the split: "A DECIMAL(10,2), B INT" gives two items,
    // since the first comma is met at depth 1.
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('\'')) {
            // Jumps to the closing quote, so commas and parentheses in a default text do not
            // count. A doubled quote works too: it closes one text and at once opens the next.
            // Without a closing quote the scan ends and the rest becomes the last item.
            const qsizetype end = body.indexOf(QLatin1Char('\''), i + 1);
            i = end < 0 ? body.size() : end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            items.append(body.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    items.append(body.mid(start).trimmed());
    return items;
}

// Takes only the type at the start of a column's definition and leaves what follows: "VARCHAR(20)
// NOT NULL" gives "VARCHAR(20)", and DOUBLE PRECISION stays together as one type.
const QRegularExpression& typePattern() {
    static const QRegularExpression re(
        QStringLiteral(R"(^([A-Za-z]+(?:\s+PRECISION|\s+VARYING)?(?:\s*\(\s*\d+\s*(?:,\s*\d+\s*)?\))?))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Collects the columns and the key names first and marks the keys afterwards, because a PRIMARY
// KEY clause usually stands after the columns it names.
void tableColumns(const QString& table, const QString& body, QList<CatalogueEntry>& out) {
    QStringList keys;
    QList<CatalogueEntry> columns;
    static const QRegularExpression pk(QStringLiteral(R"(^PRIMARY\s+KEY\s*\(([^)]*)\))"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constraint(
        QStringLiteral(R"(^(CONSTRAINT|PRIMARY|FOREIGN|UNIQUE|CHECK)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inlineKey(QStringLiteral(R"(\bPRIMARY\s+KEY\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& item : topLevelItems(body)) {
        if (item.isEmpty())
            continue;
        // This test must come before the constraint test below, which also accepts PRIMARY and
        // would skip the item without reading its key columns.
        if (const auto m = pk.match(item); m.hasMatch()) {
            for (const QString& k : m.captured(1).split(QLatin1Char(',')))
                keys.append(k.trimmed());
            continue;
        }
        if (constraint.match(item).hasMatch())
            continue;
        static const QRegularExpression blank(QStringLiteral("\\s"));
        const qsizetype space = item.indexOf(blank);
        // An item of a single word has no type after its name and gives no catalogue row.
        if (space < 0)
            continue;
        CatalogueEntry e;
        e.object = table;
        e.field.name = item.left(space);
        const auto type = typePattern().match(item.mid(space).trimmed());
        platform::db::applyDeclaredType(type.captured(1), e.field);
        e.field.baseTable = table;
        e.field.baseColumn = e.field.name;
        if (inlineKey.match(item).hasMatch())
            keys.append(e.field.name);
        columns.append(e);
    }
    // Ordinals start at 1 and count columns only, so table constraints leave no gaps. Key names
    // are compared ignoring case, as the clause may spell a column differently from its
    // definition.
    for (int i = 0; i < columns.size(); ++i) {
        CatalogueEntry& e = columns[i];
        e.ordinal = i + 1;
        for (const QString& k : keys)
            if (k.compare(e.field.name, Qt::CaseInsensitive) == 0)
                e.field.isKey = true;
        out.append(e);
    }
}

// Returns the first match, or null. The pointer refers into the list passed in and is valid only
// while that list is unchanged.
const CatalogueEntry* findEntry(const QList<CatalogueEntry>& list, const QString& object,
                                const QString& column) {
    for (const CatalogueEntry& e : list)
        if (e.object.compare(object, Qt::CaseInsensitive) == 0 &&
            e.field.name.compare(column, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// The columns one "@view" block lists, as written.
void viewColumnTexts(const QString& block, QList<DeclaredViewColumn>& out) {
    QStringList lines = block.split(QLatin1Char('\n'));
    // The pattern that cut out the block already dropped "@view" and the space after it, so the
    // first line is the view's name.
    const QString view = lines.takeFirst().trimmed();
    // The type is matched lazily so that it stops before a base column or KEY. "Cod = Firme.Cod
    // KEY" gives the name Cod, an empty type, the base Firme.Cod and the key mark; "Suma
    // DECIMAL(18,2)" gives a type and no base.
    static const QRegularExpression line(
        QStringLiteral(R"(^(\w+)\s*(.*?)\s*(?:=\s*(\w+)\.(\w+))?\s*(KEY)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    int ordinal = 0;
    for (const QString& raw : lines) {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            continue;
        const auto m = line.match(text);
        if (!m.hasMatch())
            continue;
        DeclaredViewColumn c;
        c.view = view;
        // Counted only for lines that match, so blank or unreadable lines leave no gap in the
        // numbering.
        c.ordinal = ++ordinal;
        c.name = m.captured(1);
        c.typed = !m.captured(2).isEmpty();
        if (c.typed)
            platform::db::applyDeclaredType(m.captured(2), c.typedField);
        c.baseTable = m.captured(3);
        c.baseColumn = m.captured(4);
        c.key = !m.captured(5).isEmpty();
        out.append(c);
    }
}

// A view column's catalogue row: without a type of its own it takes its base column's entry, looked for
// in `known`, then among the view columns before it.
CatalogueEntry viewColumn(const DeclaredViewColumn& c, const QList<CatalogueEntry>& known,
                          const QList<CatalogueEntry>& before) {
    CatalogueEntry e;
    e.object = c.view;
    e.ordinal = c.ordinal;
    const CatalogueEntry* base =
        c.baseTable.isEmpty() ? nullptr : findEntry(known, c.baseTable, c.baseColumn);
    if (!base && !c.baseTable.isEmpty())
        base = findEntry(before, c.baseTable, c.baseColumn);
    // A type written on the line wins over the base column's. With neither a type nor a base entry
    // found, the column is taken as VARCHAR(255).
    if (c.typed)
        e.field = c.typedField;
    else if (base)
        e.field = base->field;
    else
        platform::db::applyDeclaredType(QStringLiteral("VARCHAR(255)"), e.field);
    // These come after the copy above, which would otherwise leave the base column's own name,
    // origin and key mark on the view's row. A base that was found gives its catalogue spelling,
    // one that was not keeps the spelling of the line. The key mark comes from the line alone and
    // is not inherited.
    e.field.name = c.name;
    e.field.baseTable = base ? base->object : c.baseTable;
    e.field.baseColumn = base ? base->field.name : c.baseColumn;
    e.field.isKey = c.key;
    return e;
}

} // namespace

ScriptDeclarations scriptDeclarations(const QString& portableScript) {
    ScriptDeclarations out;
    // The "@view" blocks are themselves comments, so they are read from the script as written,
    // before the comments are taken out for the table search.
    static const QRegularExpression view(QStringLiteral(R"(/\*@view\s+(.*?)\*/)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = view.globalMatch(portableScript); it.hasNext();)
        viewColumnTexts(it.next().captured(1), out.viewColumns);

    const QString text = platform::db::sqltext::withoutComments(portableScript);
    static const QRegularExpression create(
        QStringLiteral(R"(\bCREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = create.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // The pattern has already consumed the opening parenthesis, hence the depth of 1. The loop
        // stops one past the matching closing one.
        int depth = 1;
        qsizetype i = m.capturedEnd();
        const qsizetype start = i;
        for (; i < text.size() && depth > 0; ++i) {
            if (text[i] == QLatin1Char('\'')) {
                const qsizetype end = text.indexOf(QLatin1Char('\''), i + 1);
                i = end < 0 ? text.size() : end;
            } else if (text[i] == QLatin1Char('('))
                ++depth;
            else if (text[i] == QLatin1Char(')'))
                --depth;
        }
        // The 1 taken off drops the closing parenthesis: for "CREATE TABLE T (A INT)" start is 16
        // and i ends at 22, so 5 characters, "A INT", are passed on.
        tableColumns(m.captured(1), text.mid(start, i - start - 1), out.tables);
    }
    return out;
}

QList<CatalogueEntry> declaredColumns(const ScriptDeclarations& declarations,
                                      const QList<CatalogueEntry>& known) {
    QList<CatalogueEntry> views;
    if (!declarations.viewColumns.isEmpty()) {
        // Views declared in a script may name tables of the same script.
        const QList<CatalogueEntry> all = declarations.tables.isEmpty() ? known : known + declarations.tables;
        // The rows made so far are passed along, so a view can build on one declared earlier in
        // the script, but not on one declared later.
        for (const DeclaredViewColumn& c : declarations.viewColumns)
            views.append(viewColumn(c, all, views));
    }
    return declarations.tables + views;
}

QList<CatalogueEntry> declaredColumns(const QString& portableScript, const QList<CatalogueEntry>& known) {
    return declaredColumns(scriptDeclarations(portableScript), known);
}

} // namespace qo::server
