/*
 * Takes the rows of a package over into the export or purchase tables, headers first and lines
 * after them, in one transaction, and then runs the stored procedure that closes the import.
 * PackageTakeOver::run drives an Engine, which fills a NewRow over the writer of a Target for each
 * source row: it copies the columns by name, completes the empty ones and appends the row. A
 * refused value or row becomes a log entry and the work goes on. A lost connection or an
 * unexpected store error travels up as PackageAbort, and nothing is committed. The lines also
 * share a cache of articles and create in MA_PF the ones it lacks.
 */
#include "import/packages/package_takeover.h"

#include "platform/core/error.h"
#include "platform/db/appender.h"
#include "platform/db/command.h"
#include "platform/db/field_value.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_text.h"

#include <QHash>

#include <optional>

namespace qo::import::packages {

using platform::db::Appender;
using platform::db::Connection;
using platform::db::FieldInfo;
using platform::db::Recordset;
using platform::db::Transaction;

// The entry has no line break of its own, so entries that follow one another run on in the same
// line of the log.
QString errorEntry(qint32 number, const QString& description) {
    return QString::number(number) + QStringLiteral("  ") + description +
           QStringLiteral(" >>>>>>>>>>>> EROARE <<<<<<<<<<<<");
}

QString progressText(const QString& caption, int done, int total) {
    // A total of 0 gives 0 % instead of a division by zero. For 1 of 3 the value is 33.33, shown
    // as "33 % " after the caption.
    const double percent = total > 0 ? double(done) / double(total) * 100.0 : 0.0;
    return caption + QString::number(platform::numbers::vbRoundInt(percent)) + QStringLiteral(" % ");
}

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The number 0 and a single space are not empty, so a zero that the file states survives the
// defaults.
bool isEmptyValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    return v.metaType().id() == QMetaType::QString && v.toString().isEmpty();
}

// Adds exactly one space to the empty values; two spaces already count as a value.
bool isBlankValue(const QVariant& v) {
    return isEmptyValue(v) || (v.metaType().id() == QMetaType::QString && v.toString() == QLatin1String(" "));
}

QVariant orDefault(const QVariant& v, const QVariant& d) {
    return isEmptyValue(v) ? d : v;
}

// An error that ends the package: the connection is gone or the store can no longer be trusted.
struct PackageAbort {
    // The type does not derive from Error, so the handlers for Error around the steps and phases
    // let it through up to the outer handler in run.
    ErrorInfo info;
};

// Refusals of one row; anything else on a store ends the package.
bool isRowRefusal(qint32 number) {
    return number == err::ConstraintRefused || number == err::FieldValue || number == err::UnknownField ||
           number == err::OptimisticConflict;
}

// A target with its column positions remembered by the names the take-over uses (the writer's own
// look-up folds the letter case of every name it is given).
class Target {
public:
    // One Target serves a whole phase, so the remembered positions and dates last from row to row.
    Target(Connection& db, const QString& table) : writer(db, table) {}
    int index(const QString& column) {
        auto it = indexes_.constFind(column);
        // A name the table lacks is remembered too, as -1, and so raises on each use without a
        // second look-up.
        if (it == indexes_.constEnd())
            it = indexes_.insert(column, writer.fieldIndex(column));
        return checked(*it);
    }
    // An index fieldIndex gave; -1 raises 3265 as an unknown name does.
    int checked(int index) const {
        if (index < 0)
            throw Error::standard(err::UnknownField, writer.targetTable());
        return index;
    }
    Appender writer;
    // Keyed by the text as it came and shared by the date columns of the target.
    QHash<QString, QVariant> dates; // date texts as the date columns read them

private:
    QHash<QString, int> indexes_;
};

// The new row being filled for a target: the append-only writer's pending row, which keeps the values
// set so far in their converted form.
class NewRow {
public:
    // The pending row lives in the target's writer, so a second NewRow on the same Target wipes
    // the first. An article can be created while a line is half filled only because MA_PF has a
    // Target of its own.
    explicit NewRow(Target& target) : target_(target) { target_.writer.clear(); }

    // The pending value (a typed Null when not set); an unknown column raises 3265.
    QVariant get(const QString& column) const { return getAt(target_.index(column)); }
    QVariant getAt(int i) const {
        // A column not yet set reads as a typed Null, which isEmptyValue takes as empty; this is
        // how the defaults know what the file left open.
        return target_.writer.isSet(i) ? target_.writer.valueAt(i)
                                       : platform::db::nullForField(target_.writer.field(i));
    }
    const FieldInfo& field(const QString& column) const {
        return target_.writer.field(target_.index(column));
    }
    // Converts to the column's type; raises on refusal, the column keeping what it had.
    void set(const QString& column, const QVariant& value) { setAt(target_.index(column), value); }
    void setAt(int i, const QVariant& value) {
        const FieldInfo& f = target_.writer.field(i);
        if (f.adoType == platform::db::ado::Date && value.metaType().id() == QMetaType::QString) {
            // A package repeats few dates: each text is read once.
            const QString text = value.toString();
            auto it = target_.dates.constFind(text);
            // The conversion comes before the insertion, so a text that is refused is not
            // remembered and raises again in the next row that holds it.
            if (it == target_.dates.constEnd())
                it = target_.dates.insert(text, platform::db::convertForField(f, value));
            target_.writer.setConverted(i, *it);
        } else {
            // The writer converts a value repeated from the row before only once.
            target_.writer.setValue(i, value);
        }
    }
    void store() { target_.writer.append(); }

private:
    Target& target_;
};

// The members stand in the order of the SELECT in article(), which fills them by position; change
// both together.
struct Article {
    QVariant name, um, customsCode, netWeight;
};

// Holds the state of one run: the log, the known articles, the last quotient and the last progress
// text. run makes a new one each time, so none of it carries over to another package.
class Engine {
public:
    // The connection, defaults, seller values and progress function are kept as references, so
    // they must outlive the engine.
    Engine(Connection& db, Destination destination, const PackageDefaults& defaults,
           const SellerValues& seller, const std::function<void(const QString&)>& progress)
        : db_(db), export_(destination == Destination::Export), defaults_(defaults), seller_(seller),
          progress_(progress), needsSavepoints_(!db.dialect().isSqlite()) {}

    QString log;

    void entry(const Error& e) { log += errorEntry(e.number(), e.description()); }
    void entry(const ErrorInfo& e) { log += errorEntry(e.number, e.description); }

    // Runs a step; a failure is an entry, unless it ends the package.
    template <typename F> void step(F&& f) {
        // What f did before it failed stays done. Callers therefore keep a step small, often a
        // single column, so that a refusal costs no more than that.
        try {
            f();
        } catch (const Error& e) {
            // With the connection gone the later steps cannot succeed either, so this error leaves
            // the phase instead of filling the log with entries.
            if (e.number() == err::Unreachable)
                throw PackageAbort{e.info()};
            entry(e);
        }
    }

    // Runs a statement under its own savepoint: a refusal rolls back that statement alone.
    // SQLite undoes a failed statement alone and keeps the transaction going, so a savepoint is needed
    // only where a failed statement aborts the transaction (PostgreSQL).
    template <typename F> bool guardedStore(F&& f) {
        std::optional<Transaction> savepoint;
        // The savepoint is opened and committed inside the try, so a failure of either is sorted
        // by the same rule as a failure of the statement.
        try {
            if (needsSavepoints_)
                savepoint.emplace(db_);
            f();
            if (savepoint)
                savepoint->commit();
            return true;
        } catch (const Error& e) {
            // Tested before the rollback: when the package ends, the whole transaction is given up
            // and this savepoint no longer matters.
            if (!isRowRefusal(e.number()))
                throw PackageAbort{e.info()};
            entry(e);
            try {
                if (savepoint)
                    savepoint->rollback();
            } catch (const Error& rollbackError) {
                // Without this rollback PostgreSQL would refuse the statements that follow, so a
                // rollback that fails ends the package.
                throw PackageAbort{rollbackError.info()};
            }
            // Lets the caller leave out what depends on the statement; article() remembers a new
            // article only after a true result.
            return false;
        }
    }

    void showProgress(const QString& caption, int done, int total) {
        const QString text = progressText(caption, done, total);
        // The texts are compared, not the counts: with 1000 rows about ten in a row share a
        // percentage, and the callback hears of them once.
        if (text != lastProgress_) {
            lastProgress_ = text;
            if (progress_)
                progress_(text);
        }
    }

    // The target column of each column of `source` (-1 for a name the target lacks), found once a phase.
    static QList<int> copyColumns(const Recordset& source, Target& target) {
        // The list is parallel to the source's columns. A -1 is kept rather than raised here, so
        // an unknown column becomes an entry in copyRow and does not stop the phase.
        QList<int> columns;
        for (int c = 0; c < source.fieldCount(); ++c)
            columns.append(target.writer.fieldIndex(source.field(c).name));
        return columns;
    }

    // Copy by column name of the current row of `source` into `row`.
    void copyRow(const Recordset& source, Target& target, const QList<int>& columns, NewRow& row) {
        for (int c = 0; c < source.fieldCount(); ++c) {
            // Each column is a step of its own, so a refused value leaves the others in place. The
            // refused column stays unset and can still receive its default later.
            step([&] {
                const QVariant value = source.value(c);
                const int i = target.checked(columns.value(c, -1));
                const FieldInfo& f = target.writer.field(i);
                // For a purchase, text columns get an empty string where the source has Null. Both
                // count as empty, so the defaults still apply to them.
                if (!export_ && f.adoType == platform::db::ado::VarChar)
                    row.setAt(i, isEmptyValue(value) ? QString() : value.toString());
                else
                    row.setAt(i, value);
            });
        }
    }

    // Tests the value as the row holds it after conversion, and fills the column only when that is
    // empty. An empty default leaves the column empty.
    void defaultTo(NewRow& row, const QString& column, const QVariant& value) {
        step([&] {
            if (isEmptyValue(row.get(column)))
                row.set(column, value);
        });
    }
    // Overwrites whatever the file brought for this column.
    void always(NewRow& row, const QString& column, const QVariant& value) {
        step([&] { row.set(column, value); });
    }

    // The country of a VAT number's prefix, "DE" without one.
    static QVariant vatCountry(const QVariant& vatNo) {
        // The default goes in before the cut, so an empty number gives DE whole; RO123 gives RO.
        const QVariant v = orDefault(vatNo, QStringLiteral("DE"));
        return v.toString().left(2);
    }

    // A header in a currency other than lei without its rate keeps a Null rate, with one entry.
    void rate(NewRow& row, const QString& documentText) {
        step([&] {
            // A rate from the file is kept whatever the currency, even for lei.
            if (!isEmptyValue(row.get(QStringLiteral("Curs_Schimb"))))
                return;
            const QString currency = row.get(QStringLiteral("Moneda")).toString().trimmed();
            // No currency counts as lei, and case and outer spaces are ignored, so " ron " also
            // gets the rate 1.
            if (currency.isEmpty() || currency.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0) {
                row.set(QStringLiteral("Curs_Schimb"), 1);
                return;
            }
            // Written straight to the log and not thrown: the row goes on to be stored, and the
            // entry names the document whose rate is missing.
            log += errorEntry(err::InvalidNull, QStringLiteral("Documentul ") + documentText +
                                                    QStringLiteral(" (") + currency +
                                                    QStringLiteral(") nu are curs de schimb"));
        });
    }

    QString documentText(const NewRow& row) {
        QStringList parts;
        for (const char* c : {"Document_Numar", "Document_Data"}) {
            // The text only names the document in a message, so a column that cannot be read is
            // left out without an entry.
            try {
                parts << row.get(QLatin1String(c)).toString();
            } catch (const Error&) {
            }
        }
        return parts.join(QStringLiteral(" / "));
    }

    void completeExportHeader(NewRow& row) {
        defaultTo(row, QStringLiteral("Proc_TVA"), 19);
        for (const char* c :
             {"Scutit_TVA", "Scutit_TVA_1", "Scutit_TVA_2", "Scutit_TVA_3", "Scutit_TVA_4", "SeIncaseaza"})
            defaultTo(row, QLatin1String(c), 1);
        // The rate follows the currency, which the file may leave for its own rule below.
        step([&] {
            if (isEmptyValue(row.get(QStringLiteral("Moneda"))))
                row.set(QStringLiteral("Moneda"), QStringLiteral("RON"));
        });
        rate(row, documentText(row));
        for (const char* c : {"Scade_valoare", "Adauga_valoare_3", "Adauga_valoare_2", "Adauga_valoare_1"})
            defaultTo(row, QLatin1String(c), 0);
        defaultTo(row, QStringLiteral("Cumparator"), QStringLiteral("CUMPARATOR"));
        defaultTo(row, QStringLiteral("Destinatar"), QStringLiteral("DESTINATAR"));
        // The seller's columns take the values given for the run even when the file has its own.
        // The fiscal code goes into both the VAT number and the seller code.
        always(row, QStringLiteral("Vanzator"), seller_.sellerBlock);
        always(row, QStringLiteral("VAT_No_Vanzator"), seller_.fiscalCode);
        always(row, QStringLiteral("Cod_Vanzator"), seller_.fiscalCode);
        defaultTo(row, QStringLiteral("Mod_Calcul"), defaults_.modCalcul);
        defaultTo(row, QStringLiteral("Mod_Transport"), defaults_.modTransport);
        defaultTo(row, QStringLiteral("Cond_Livrare"), defaults_.condLivrare);
        defaultTo(row, QStringLiteral("Tip_Operatiune"), defaults_.tipOperatiune);
        defaultTo(row, QStringLiteral("Tip_Tranzactie"), defaults_.tipTranzactie);
        defaultTo(row, QStringLiteral("Op_Triunghiulara"), 0);
        always(row, QStringLiteral("Cod_Tara_Vanzator"), QStringLiteral("RO"));
        // A country from the file wins. Otherwise it comes from the VAT number in the same row:
        // ATU123 gives AT, and no number gives DE.
        step([&] {
            if (isEmptyValue(row.get(QStringLiteral("Cod_Tara_Destinatar"))))
                row.set(QStringLiteral("Cod_Tara_Destinatar"),
                        vatCountry(row.get(QStringLiteral("VAT_No_Destinatar"))));
        });
        step([&] {
            if (isEmptyValue(row.get(QStringLiteral("Cod_Tara_Cumparator"))))
                row.set(QStringLiteral("Cod_Tara_Cumparator"),
                        vatCountry(row.get(QStringLiteral("VAT_No_Cumparator"))));
        });
    }

    void completePurchaseHeader(NewRow& row) {
        step([&] {
            if (isEmptyValue(row.get(QStringLiteral("Document_Intern_Data"))))
                row.set(QStringLiteral("Document_Intern_Data"), row.get(QStringLiteral("Document_Data")));
        });
        defaultTo(row, QStringLiteral("Proprietate"), 1);
        defaultTo(row, QStringLiteral("Cod_Furnizor"), QStringLiteral("FURNIZOR"));
        // Unlike the defaults around it, this replaces both countries even when the file supplies
        // them, so they agree with the seller's VAT number.
        step([&] {
            const QVariant country = vatCountry(row.get(QStringLiteral("VAT_No_Vanzator")));
            row.set(QStringLiteral("Tara_Expeditie"), country);
            row.set(QStringLiteral("Tara_Furnizor"), country);
        });
        for (const char* c : {"Val_3", "Val_2", "Val_1", "Factura_TVA"})
            defaultTo(row, QLatin1String(c), 0);
        defaultTo(row, QStringLiteral("Proc_TVA"), 19);
        // Set before rate() reads it, so a header with neither currency nor rate ends as RON with
        // the rate 1.
        defaultTo(row, QStringLiteral("Moneda"), QStringLiteral("RON"));
        rate(row, documentText(row));
        defaultTo(row, QStringLiteral("Mod_Transport"), defaults_.modTransport);
        // The same delivery condition goes into Cond_Livrare for an export. The constructor has
        // already replaced an empty one.
        defaultTo(row, QStringLiteral("Incoterms_COD"), defaults_.condLivrare);
        defaultTo(row, QStringLiteral("Tip_Operatiune"), defaults_.tipOperatiune);
        defaultTo(row, QStringLiteral("Tip_Tranzactie"), defaults_.tipTranzactie);
        defaultTo(row, QStringLiteral("Op_Triunghiulara"), 0);
        defaultTo(row, QStringLiteral("Tip_Document"), QStringLiteral("FACT"));
    }

    // The article of a line: remembered for the run (codes compare ignoring case), else looked up,
    // else created. Nullopt when the look-up failed (the article then counts as found, with no values).
    struct ArticleState {
        // Read together with article: true with a value is a known article, true without one is a
        // failed look-up, and false comes with the article just made from the line.
        bool found = true;
        std::optional<Article> article;
    };

    ArticleState article(const Recordset& line) {
        ArticleState state;
        QVariant code;
        step([&] { code = line.value(QStringLiteral("Cod_MA_PF")); });
        // "AB-1" and "ab-1" share one key, while the query and a new article use the code as the
        // line writes it.
        const QString key = code.toString().toLower();
        // A hit counts as found even when this run created the article. The first line with a new
        // code keeps its own values, and later lines fill their blanks from that article.
        if (auto it = articles_.constFind(key); it != articles_.constEnd()) {
            state.article = *it;
            return state;
        }
        // Tells a query that failed from one that found nothing. Both leave the article empty, but
        // only the second may lead to a new one.
        bool lookedUp = false;
        // Reading needs the guard as well: a failed SELECT also aborts a PostgreSQL transaction.
        guardedStore([&] {
            auto rows =
                db_.query(QStringLiteral("SELECT Denumire_RO, UM, Cod_Vamal, Greutate_Neta FROM MA_PF "
                                         "WHERE Cod_MA_PF = ?"),
                          {code});
            lookedUp = true;
            if (rows->recordCount() > 0) {
                rows->moveFirst();
                state.article = Article{rows->value(0), rows->value(1), rows->value(2), rows->value(3)};
            }
        });
        if (!lookedUp)
            return state; // a failing look-up counts as found
        if (state.article) {
            articles_.insert(key, *state.article);
            return state;
        }
        // The new article is built from this line, so the line has nothing to gain from it and the
        // callers skip fromFoundArticle.
        state.found = false;
        auto lineValue = [&](const char* column) {
            QVariant v;
            step([&] { v = line.value(QLatin1String(column)); });
            return v;
        };
        const QVariant name = lineValue("Denumire");
        // A purchase uses the one name for both languages and does not read Denumire_1.
        const QVariant secondName = export_ ? lineValue("Denumire_1") : name;
        // The line's own values come first, then the defaults. The net weight stays empty, which
        // netFromArticle counts as 0.
        const Article created{orDefault(name, QStringLiteral("PRELUAT")),
                              orDefault(lineValue("UM"), defaults_.um),
                              orDefault(lineValue("Cod_Vamal"), defaults_.codVamal), QVariant()};
        NewRow row(*maPf_);
        always(row, QStringLiteral("Cod_MA_PF"), code);
        always(row, QStringLiteral("Denumire_RO"), created.name);
        always(row, QStringLiteral("Denumire_EN"), orDefault(secondName, QStringLiteral("PRELUAT_1")));
        always(row, QStringLiteral("UM"), created.um);
        always(row, QStringLiteral("Cod_Vamal"), created.customsCode);
        // An article that was refused is not remembered, so the next line with this code looks it
        // up and tries again. The current line still works with the values prepared here.
        if (guardedStore([&] { row.store(); }))
            articles_.insert(key, created);
        state.article = created;
        return state;
    }

    // x / y; the lines repeat a quotient (the two unit prices of a line share theirs), which is then
    // worked out once.
    Decimal divided(const Decimal& x, const Decimal& y) {
        // Compares the stored form and not the numeric value: 1.0 and 1.00 differ in scale and are
        // divided afresh.
        auto same = [](const Decimal& a, const Decimal& b) {
            return a.magnitude() == b.magnitude() && a.scale() == b.scale() &&
                   a.isNegative() == b.isNegative();
        };
        // If the division raises, the assignment does not happen and the earlier quotient stays
        // remembered with its own operands.
        if (!lastQuotient_ || !same(lastQuotient_->x, x) || !same(lastQuotient_->y, y))
            lastQuotient_ = Quotient{x, y, x / y};
        return lastQuotient_->result;
    }

    // dividend / divisor into `column`: Null with an empty operand, an entry for a zero divisor.
    void quotient(NewRow& row, const QString& column, const QString& dividend, const QString& divisor) {
        // The result replaces a unit value from the file: 100 over 8 stores 12.5. An empty operand
        // stores Null instead, while a zero divisor or an operand that is no number leaves the
        // column as it was.
        step([&] {
            const QVariant a = row.get(dividend);
            const QVariant b = row.get(divisor);
            if (isEmptyValue(a) || isEmptyValue(b)) {
                row.set(column, QVariant());
                return;
            }
            const auto x = Decimal::fromVariant(a);
            const auto y = Decimal::fromVariant(b);
            if (!x || !y)
                throw Error::standard(err::TypeMismatch, QStringLiteral("Preluare_Pachet"));
            row.set(column, divided(*x, *y).toVariant());
        });
    }

    // Net = Cantitate x the article's net weight (0 when it has none).
    void netFromArticle(NewRow& row, const ArticleState& art) {
        step([&] {
            // A net weight other than zero is kept. A blank or zero one is worked out, so a
            // quantity of 10 and an article weight of 0.25 give 2.5.
            const QVariant net = row.get(QStringLiteral("Net"));
            bool zero = false;
            if (!isBlankValue(net)) {
                const auto d = Decimal::fromVariant(net);
                zero = d && d->isZero();
                if (!zero)
                    return;
            }
            if (!art.article)
                throw Error::standard(err::InvalidNull, QStringLiteral("MA_PF"));
            const QVariant quantity = row.get(QStringLiteral("Cantitate"));
            // The Null set here does not last: both line methods turn an empty Net into 0
            // afterwards.
            if (isEmptyValue(quantity)) {
                row.set(QStringLiteral("Net"), QVariant());
                return;
            }
            const auto q = Decimal::fromVariant(quantity);
            const auto w = Decimal::fromVariant(art.article->netWeight);
            if (!q)
                throw Error::standard(err::TypeMismatch, QStringLiteral("Preluare_Pachet"));
            row.set(QStringLiteral("Net"), (*q * (w ? *w : Decimal(0))).toVariant());
        });
    }

    void fromFoundArticle(NewRow& row, const ArticleState& art) {
        // Raises only when a column really asks for a value, so after a failed look-up a line that
        // has its own texts gets no entry from them.
        auto articleValue = [&](QVariant Article::*member) {
            if (!art.article)
                throw Error::standard(err::InvalidNull, QStringLiteral("MA_PF"));
            return (*art.article).*member;
        };
        step([&] {
            const QVariant v = row.get(QStringLiteral("Denumire"));
            // A single space counts as blank here, but orDefault then keeps it for an export,
            // while a purchase takes the article's name. The unit below follows the same rule.
            if (isBlankValue(v))
                row.set(QStringLiteral("Denumire"),
                        export_ ? orDefault(v, articleValue(&Article::name)) : articleValue(&Article::name));
        });
        step([&] {
            const QVariant v = row.get(QStringLiteral("Cod_Vamal"));
            // A code starting with four zeros counts as missing: 00001234 gives way to the
            // article's code, or to the row of X when the article has none.
            if (isBlankValue(v) || v.toString().left(4) == QLatin1String("0000"))
                row.set(QStringLiteral("Cod_Vamal"),
                        orDefault(articleValue(&Article::customsCode), QStringLiteral("XXXXXXXX")));
        });
        step([&] {
            const QVariant v = row.get(QStringLiteral("UM"));
            if (isBlankValue(v))
                row.set(QStringLiteral("UM"),
                        export_ ? orDefault(v, articleValue(&Article::um)) : articleValue(&Article::um));
        });
        // A purchase calls netFromArticle itself, for new articles as well, so it is left out
        // here.
        if (export_)
            netFromArticle(row, art);
    }

    void completeExportLine(NewRow& row, const ArticleState& art) {
        if (art.found)
            fromFoundArticle(row, art);
        always(row, QStringLiteral("Preluat"), QStringLiteral("PRELUAT"));
        // Worked out from the value and quantity in the row, so a unit price in the file does not
        // survive when both are present and the quantity is not zero.
        quotient(row, QStringLiteral("Pret_Unitar"), QStringLiteral("Valoare"), QStringLiteral("Cantitate"));
        // Comes after the net weight was worked out, so that a Net left Null by an empty quantity
        // ends as 0.
        for (const char* c : {"Net", "Valoare_2", "Valoare_3", "Valoare_4", "Valoare_5", "Unitar_Valoare_2"})
            defaultTo(row, QLatin1String(c), 0);
        defaultTo(row, QStringLiteral("Tara_Origine"), QStringLiteral("RO"));
        // A found article has normally filled the code by now, so this serves lines whose article
        // was just created or could not be looked up.
        defaultTo(row, QStringLiteral("Cod_Vamal"), defaults_.codVamal);
    }

    void completePurchaseLine(NewRow& row, const ArticleState& art) {
        if (art.found)
            fromFoundArticle(row, art);
        netFromArticle(row, art);
        step([&] {
            if (isEmptyValue(row.get(QStringLiteral("Document_Intern_Data"))))
                row.set(QStringLiteral("Document_Intern_Data"), row.get(QStringLiteral("Document_Data")));
        });
        defaultTo(row, QStringLiteral("Cod_Furnizor"), QStringLiteral("FURNIZOR"));
        quotient(row, QStringLiteral("PretUnitar_Valuta_Cost"), QStringLiteral("Valoare_Valuta"),
                 QStringLiteral("Cantitate"));
        quotient(row, QStringLiteral("PretUnitar_Valuta"), QStringLiteral("Valoare_Valuta"),
                 QStringLiteral("Cantitate"));
        // Must come before Net_Unitar: an empty Net would make the unit weight Null, while 0 over
        // a quantity of 4 gives 0.
        defaultTo(row, QStringLiteral("Net"), 0);
        quotient(row, QStringLiteral("Net_Unitar"), QStringLiteral("Net"), QStringLiteral("Cantitate"));
        defaultTo(row, QStringLiteral("Tara_Origine"), defaults_.taraOrigine);
        defaultTo(row, QStringLiteral("Cod_Vamal"), defaults_.codVamal);
        always(row, QStringLiteral("Preluat"), QStringLiteral("PRELUAT"));
    }

    int headerPhase(Recordset& rows) {
        Target target(db_,
                      export_ ? QStringLiteral("Factura_Export_Antet") : QStringLiteral("Intrari_Antet"));
        const int total = int(rows.recordCount());
        int counter = 0;
        if (total > 0)
            rows.moveFirst();
        const QList<int> columns = copyColumns(rows, target);
        while (!rows.eof()) {
            // A new NewRow for each turn clears the writer. Values left from the row before would
            // count as set and keep the defaults out.
            NewRow row(target);
            copyRow(rows, target, columns, row);
            if (export_)
                completeExportHeader(row);
            else
                completePurchaseHeader(row);
            guardedStore([&] { row.store(); });
            // Refused rows are counted too, so the progress reaches 100 % at the last row.
            ++counter;
            showProgress(QStringLiteral("ANTET . . . . . "), counter, total);
            rows.moveNext();
        }
        return counter;
    }

    int linePhase(Recordset& rows) {
        Target target(db_, export_ ? QStringLiteral("Factura_Export_Continut")
                                   : QStringLiteral("Intrari_Continut"));
        Target maPf(db_, QStringLiteral("MA_PF"));
        // article() stores through this pointer, which is valid only while the local Target lives.
        maPf_ = &maPf;
        const int total = int(rows.recordCount());
        int counter = 0;
        if (total > 0)
            rows.moveFirst();
        const QList<int> columns = copyColumns(rows, target);
        while (!rows.eof()) {
            NewRow row(target);
            copyRow(rows, target, columns, row);
            // Runs before the line is completed and stored: the completion needs the article's
            // values, and a new article is stored ahead of the line that names it.
            const ArticleState art = article(rows);
            if (export_)
                completeExportLine(row, art);
            else
                completePurchaseLine(row, art);
            guardedStore([&] { row.store(); });
            ++counter;
            showProgress(QStringLiteral("CONTINUT . . . . . "), counter, total);
            rows.moveNext();
        }
        maPf_ = nullptr;
        return counter;
    }

private:
    Connection& db_;
    bool export_;
    const PackageDefaults& defaults_;
    const SellerValues& seller_;
    const std::function<void(const QString&)>& progress_;
    QString lastProgress_;
    bool needsSavepoints_;
    Target* maPf_ = nullptr;
    QHash<QString, Article> articles_;
    struct Quotient {
        Decimal x, y, result;
    };
    std::optional<Quotient> lastQuotient_;
};

} // namespace

PackageTakeOver::PackageTakeOver(Connection company, Destination destination, PackageDefaults defaults,
                                 SellerValues seller)
    : db_(std::move(company)), destination_(destination), defaults_(std::move(defaults)),
      seller_(std::move(seller)) {
    // Only the delivery condition is filled in here, as it depends on the destination; the other
    // defaults stay as given, even when empty.
    if (defaults_.condLivrare.isEmpty())
        defaults_.condLivrare =
            destination_ == Destination::Export ? QStringLiteral("EXW") : QStringLiteral("CIP");
}

// The two names differ in more than the ending (Preluate and Preluare), so they cannot be put
// together from one pattern.
QString PackageTakeOver::closingProcedure() const {
    return destination_ == Destination::Export ? QStringLiteral("HS_Supl_Preluate_Pachet_OUT")
                                               : QStringLiteral("HS_Supl_Preluare_Pachet_IN");
}

// The result's stored flag is set only after the commit has succeeded. The log is copied into the
// result on both ways out.
TakeOverResult PackageTakeOver::run(Recordset& headerRows, Recordset& detailRows) {
    Engine engine(db_, destination_, defaults_, seller_, progress_);
    TakeOverResult result;
    engine.log = QStringLiteral(" **************** PRELUARE ANTET ********************");
    try {
        // Lives inside the outer try, so a PackageAbort leaves its scope uncommitted before the
        // handler below writes to the log.
        Transaction package(db_);
        // An Error that escapes the phase, for instance while the target is opened, becomes an
        // entry and the lines are still tried. The count is then not assigned.
        try {
            result.headerRows = engine.headerPhase(headerRows);
        } catch (const Error& e) {
            engine.entry(e);
        }
        engine.log += Crlf + QStringLiteral(" * * * * * ANTET - INREGISTRARI PRELUATE: ") +
                      QString::number(result.headerRows);
        engine.log += Crlf + QStringLiteral(" **************** PRELUARE CONTINUT ********************");
        try {
            result.lineRows = engine.linePhase(detailRows);
        } catch (const Error& e) {
            engine.entry(e);
        }
        engine.log += Crlf + QStringLiteral(" * * * * * CONTINUT - INREGISTRARI PRELUATE: ") +
                      QString::number(result.lineRows);
        // A failed commit means that nothing was kept, so it takes the same way out as a package
        // that was aborted earlier.
        try {
            package.commit();
        } catch (const Error& e) {
            throw PackageAbort{e.info()};
        }
        result.stored = true;
    } catch (const PackageAbort& abort) {
        // The closing procedure is skipped here. The count of a phase that had finished stays in
        // the result, so a caller must go by stored and not by the counts.
        engine.entry(abort.info);
        engine.log +=
            Crlf + QStringLiteral(" PACHETUL NU A FOST SALVAT: nicio inregistrare nu a fost pastrata");
        result.log = engine.log;
        return result;
    }
    // Runs after the commit and outside the transaction: if the procedure fails, that is an entry
    // in the log, while the rows remain and stored stays true.
    try {
        platform::db::Command command(db_, closingProcedure(), platform::db::CommandKind::StoredProcedure);
        command.execute();
    } catch (const Error& e) {
        engine.entry(e);
    }
    result.log = engine.log;
    return result;
}

} // namespace qo::import::packages
