/*
 * Turns the typed header and the buffer rows into one stored purchase document, creating missing
 * articles on the way. The steps run in a fixed order: the dates make the key, the mapping tells
 * which buffer column feeds which field, and the stored procedures start after the commit. Header,
 * articles and lines share one transaction, so a return before its commit leaves nothing stored.
 * Errors on a single field or row go to the status and the run continues. Dates, mapping and
 * article cache are kept in the run object, which serves one document.
 */
#include "import/buffered/purchase_takeover.h"
#include "import/buffered/takeover_run.h"

#include "core/document_filters.h"
#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/db/appender.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"

#include <QLocale>

#include <optional>

namespace qo::import::buffered {

namespace db = platform::db;

namespace {

// Serves both as the name of an article or line that has none and as the mark written in the
// Preluat column of the lines.
const QString Preluat = QStringLiteral("PRELUAT");

// An article of the run: found or created, with what the lines take from it.
struct Article {
    // Stays false when the article was created for this very row, or when its look-up or insert
    // failed; the line is then completed from the window's defaults alone.
    bool found = false;
    QVariant name, customsCode, unit, origin, netMass;
};

class PurchaseRun : TakeoverRun {
public:
    PurchaseRun(db::Connection& company, const TakeoverInput& input, const TakeoverSink& sink)
        : TakeoverRun(company, input, sink) {}

    TakeoverResult run() {
        TakeoverResult result;
        status(QStringLiteral("Se salveza datele din antet ...... "));
        const QLocale locale;
        // Both dates belong to the document key, so they are read before the transaction opens and
        // a bad one ends the run without touching the database.
        const auto documentDate = platform::numbers::parseUserDate(in_.text("TXT_DocumentData"), locale);
        const auto receptionDate = platform::numbers::parseUserDate(in_.text("TXT_ReceptieData"), locale);
        if (!documentDate || !receptionDate) {
            status(Takeover_Error_Text(err::TypeMismatch, err::standardText(err::TypeMismatch)));
            result.end = TakeoverEnd::BadDate;
            return result;
        }
        documentDate_ = *documentDate;
        receptionDate_ = *receptionDate;
        // The same filter serves the duplicate count and, through the result, the caller that
        // shows the document afterwards. It is set before the count, so the later outcomes carry
        // it too.
        result.filter = core::purchaseDocumentFilter(in_.text("TXT_DocumentNumar"), documentDate_,
                                                     receptionDate_, in_.text("Combo_Furnizor"));
        // Opened before the count, so that the duplicate check and the inserts belong to the same
        // transaction.
        db::Transaction all(conn_, db::Transaction::Mode::Immediate);
        const QVariant existing =
            conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet") + result.filter.sql(),
                         result.filter.params());
        if (existing.toLongLong() > 0) {
            result.end = TakeoverEnd::Duplicate;
            return result;
        }
        // A refused header ends the run here, with the transaction left uncommitted; lines are not
        // tried without their header.
        if (!storeHeader()) {
            result.end = TakeoverEnd::HeaderRefused;
            return result;
        }
        status(QStringLiteral("Datele din antet - OK"));
        status(QStringLiteral("Se salveza datele din continut ...... "));
        // Must come before the first mappedColumn(), which searches what this loads. If the read
        // fails at once the mapping stays empty and the run ends as NoArticleColumn.
        readMapping();
        const int codeColumn = mappedColumn(QStringLiteral("Cod_MA_PF"));
        // Without an article code no line can be built, but the header is kept: it is committed
        // here, and the value completion is skipped.
        if (codeColumn == 0) {
            all.commit();
            result.end = TakeoverEnd::NoArticleColumn;
            return result;
        }
        result.lines = storeLines(codeColumn);
        // Committed before complete(), so a failing procedure can no longer undo the stored
        // document.
        all.commit();
        complete();
        // The two-argument arg() fills both places in one pass, so a document number that contains
        // "%2" is not expanded again.
        status(QStringLiteral("OK :  %1 din : %2")
                   .arg(in_.text("TXT_DocumentNumar"), in_.text("TXT_DocumentData")));
        return result;
    }

private:
    // A field that set() cannot store is reported and left out; only the final append decides
    // whether the header counts as stored.
    bool storeHeader() {
        db::Appender header(conn_, QStringLiteral("Intrari_Antet"));
        const auto setText = [&](const char* column, const char* control) {
            set(header, QLatin1String(column), in_.text(control));
        };
        setText("Document_Numar", "TXT_DocumentNumar");
        set(header, QStringLiteral("Document_Data"), documentDate_);
        setText("Tip_Document", "Combo_TipDocument");
        setText("Tip_Operatiune", "Combo_TipOperatiune");
        setText("Tip_Tranzactie", "Combo_TipTranzactie");
        setText("Mod_Transport", "Combo_ModTransport");
        set(header, QStringLiteral("Proprietate"), in_.text("Check_Proprietate") == QLatin1String("1"));
        setText("Document_Intern_Numar", "TXT_ReceptieNumar");
        set(header, QStringLiteral("Document_Intern_Data"), receptionDate_);
        setText("Cod_Furnizor", "Combo_Furnizor");
        setText("Tara_Furnizor", "Combo_TaraFurnizor");
        setText("Tara_Expeditie", "Combo_TaraExp");
        setText("Incoterms_COD", "Combo_CondLivrare");
        setText("Incoterms_Loc", "TXT_CondLivrareLoc");
        setText("Moneda", "Combo_Moneda");
        setRate(header);
        setText("Doc_Transport", "TXT_DocTransport");
        setText("Transportator", "TXT_Transportator");
        setText("Auto_Nr", "TXT_AutoNr");
        // Used for the three amounts, whose fallback is 0; their descriptions are passed on as
        // typed.
        const auto orZero = [&](const char* control) -> QVariant {
            return core::Value_Or_Default(in_.text(control), 0);
        };
        setText("Val_Desc_1", "TXT_DescSuma_1");
        set(header, QStringLiteral("Val_1"), orZero("TXT_Suma_1"));
        setText("Val_Desc_2", "TXT_DescSuma_2");
        set(header, QStringLiteral("Val_2"), orZero("TXT_Suma_2"));
        setText("Val_Desc_3", "TXT_DescSuma_3");
        set(header, QStringLiteral("Val_3"), orZero("TXT_Suma_3"));
        setText("Observatii", "TXT_Observatii");
        setText("DV_Numar", "TXT_DVNumar");
        set(header, QStringLiteral("DV_Data"), typedDate("TXT_DVData"));
        set(header, QStringLiteral("Op_Triunghiulara"),
            in_.text("Check_OpTriunghiulara") == QLatin1String("1"));
        set(header, QStringLiteral("Factura_TVA"), in_.text("Check_TVA_Furnizor") == QLatin1String("1"));
        set(header, QStringLiteral("Proc_TVA"), core::Value_Or_Default(in_.text("TXT_ProcTVA"), 19));
        setText("TIP_OP_CONTA", "Combo_OP_Conta");
        setText("VAT_No_Vanzator", "TXT_VAT_ID");
        return append(header);
    }

    // The rate typed; empty: 1 for a document in lei, else no rate (Null), told in the status.
    void setRate(db::Appender& header) {
        const QString rate = in_.text("TXT_Curs");
        if (!rate.isEmpty()) {
            set(header, QStringLiteral("Curs_Schimb"), rate);
            return;
        }
        const QString currency = in_.text("Combo_Moneda");
        // Case is ignored and an empty currency counts as lei: "ron" or nothing gives 1, while
        // "EUR" without a rate goes on to the message below.
        if (currency.isEmpty() || currency.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0) {
            set(header, QStringLiteral("Curs_Schimb"), 1);
            return;
        }
        // Curs_Schimb is not set on this path, and the header is still appended.
        status(QStringLiteral("Nu exista curs de schimb pentru %1 la data %2")
                   .arg(currency, in_.text("TXT_ReceptieData")));
    }

    // The buffer column of the first mapping row naming the column; 0 when none does.
    int mappedColumn(const QString& destination) const {
        // The mapping is loaded in column order, so the lowest column wins: with Denumire mapped
        // from columns 3 and 5, the result is 3.
        for (const MappingRow& m : mapping_)
            if (m.destination.compare(destination, Qt::CaseInsensitive) == 0)
                return m.column;
        return 0;
    }

    // Buffer column n (1-based) of the current row; raises when the row has no such field.
    QVariant bufferValue(int column) const { return in_.buffer->value(column - 1); }

    // The fallback stands for an unmapped column only. A mapped column whose read fails is
    // reported and gives a null value, not the fallback.
    QVariant bufferOr(int column, const QVariant& fallback) {
        if (column == 0)
            return fallback;
        try {
            return bufferValue(column);
        } catch (const Error& e) {
            error(e);
            return {};
        }
    }

    // The row's article: found in the run's memory or the table, else created (Article_Found false
    // for this row; later rows of the code find it as it was written).
    Article article(const QString& code, int nameColumn, int customsColumn, int unitColumn) {
        // Codes that differ only in case share one cache entry, so "ab1" after "AB1" reuses the
        // first article without a query.
        const QString key = code.toCaseFolded();
        if (auto it = articles_.constFind(key); it != articles_.constEnd())
            return *it;
        try {
            auto rows =
                conn_.query(QStringLiteral("SELECT Denumire_RO, Cod_Vamal, UM, Tara_Origine, Greutate_Neta "
                                           "FROM MA_PF WHERE Cod_MA_PF = ?"),
                            {code});
            if (rows->recordCount() > 0) {
                rows->moveFirst();
                // The values follow the order of the SELECT list and of the fields of Article;
                // changing one means changing the others.
                return *articles_.insert(key, {true, rows->value(0), rows->value(1), rows->value(2),
                                               rows->value(3), rows->value(4)});
            }
        } catch (const Error& e) {
            // Nothing is created or cached after a failed look-up, so the next row with this code
            // queries the table again.
            error(e);
            return {};
        }
        // The writer is opened at the first missing article and then reused, so a run whose
        // articles all exist never opens it.
        if (!articleWriter_)
            articleWriter_.emplace(conn_, QStringLiteral("MA_PF"));
        db::Appender& w = *articleWriter_;
        // Drops the previous article's values, which a field refused by set() would otherwise
        // still show.
        w.clear();
        const QVariant name = bufferOr(nameColumn, QVariant());
        set(w, QStringLiteral("Cod_MA_PF"), code);
        set(w, QStringLiteral("Denumire_RO"),
            nameColumn == 0 ? QVariant(Preluat) : core::Value_Or_Default(name, Preluat));
        set(w, QStringLiteral("Denumire_EN"), nameColumn == 0 ? QVariant(QStringLiteral("XXXXX")) : name);
        set(w, QStringLiteral("UM"),
            bufferOr(unitColumn, core::Value_Or_Default(in_.text("DEF_UM"), QStringLiteral("BUC"))));
        set(w, QStringLiteral("Cod_Vamal"),
            bufferOr(customsColumn,
                     core::Value_Or_Default(in_.text("DEF_CodVamal"), QStringLiteral("00000000"))));
        // Read back from the writer, so later rows see the defaults as applied and not the raw
        // buffer cells. Origin and net mass are not written here, hence null and 0: a later row
        // without a net mass and with quantity 5 gets 0 x 5 = 0.
        const Article written{true,
                              w.value(QStringLiteral("Denumire_RO")),
                              w.value(QStringLiteral("Cod_Vamal")),
                              w.value(QStringLiteral("UM")),
                              QVariant(),
                              QVariant::fromValue(Decimal())};
        // Only a stored article enters the cache; after a refusal the next row with the code tries
        // to create it again.
        if (append(w))
            articles_.insert(key, written);
        return {};
    }

    static bool blank(const QVariant& v) { return core::Is_Blank(v); }
    // A stored number as a decimal; no value reads as 0.
    static Decimal decimalOf(const QVariant& v) {
        // The variant must hold a Decimal itself; a number kept as another type, such as int or
        // text, also reads as 0.
        return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>() : Decimal();
    }

    // Fills gaps only, so it has to run after the mapped buffer values are in the line; a value
    // that came from the buffer is kept unless a test below counts it as missing.
    void completeFromArticle(db::Appender& line, const Article& a) {
        if (blank(line.value(QStringLiteral("Denumire"))))
            set(line, QStringLiteral("Denumire"), a.name);
        const QVariant customs = line.value(QStringLiteral("Cod_Vamal"));
        // A code that begins with four zeros counts as missing: "00001234" is replaced by the
        // article's code, while "01012100" is kept.
        if (blank(customs) || customs.toString().left(4) == QLatin1String("0000"))
            set(line, QStringLiteral("Cod_Vamal"),
                core::Value_Or_Default(a.customsCode, QStringLiteral("XXXXXXXX")));
        if (blank(line.value(QStringLiteral("UM"))))
            set(line, QStringLiteral("UM"), a.unit);
        if (blank(line.value(QStringLiteral("Tara_Origine"))))
            set(line, QStringLiteral("Tara_Origine"), a.origin);
        const QVariant net = line.value(QStringLiteral("Net"));
        // A net mass of 0 is treated like a blank one and worked out from the article's mass per
        // unit: 0.25 with quantity 40 gives 10. If either factor is missing the result is 0.
        if (blank(net) || decimalOf(net).isZero()) {
            const Decimal m = decimalOf(a.netMass);
            const Decimal q = decimalOf(line.value(QStringLiteral("Cantitate")));
            set(line, QStringLiteral("Net"), QVariant::fromValue(m * q));
        }
    }

    // Returns the number of lines accepted, which can be lower than the number of buffer rows.
    // Failures are reported and not raised, so the caller commits whatever was stored.
    int storeLines(int codeColumn) {
        const int nameColumn = mappedColumn(QStringLiteral("Denumire"));
        const int customsColumn = mappedColumn(QStringLiteral("Cod_Vamal"));
        const int unitColumn = mappedColumn(QStringLiteral("UM"));
        db::Appender line(conn_, QStringLiteral("Intrari_Continut"));
        int stored = 0;
        qint32 position = 0;
        auto& buffer = *in_.buffer;
        try {
            // If the buffer cannot be positioned no line is stored, yet the run still commits the
            // header and calls the procedures.
            buffer.moveFirst();
        } catch (const Error& e) {
            error(e);
            return 0;
        }
        while (true) {
            try {
                if (buffer.eof())
                    break;
            } catch (const Error& e) {
                error(e);
                break;
            }
            const QString code = bufferOr(codeColumn, QVariant()).toString();
            status(QStringLiteral("Se preia ...... ") + code);
            const Article a = article(code, nameColumn, customsColumn, unitColumn);
            // Counted for every row, accepted or not, so a refusal leaves a gap: with the third of
            // four rows refused, the positions are 1, 2 and 4 and the result is 3.
            ++position;
            line.clear();
            set(line, QStringLiteral("Document_Numar"), in_.text("TXT_DocumentNumar"));
            set(line, QStringLiteral("Document_Data"), documentDate_);
            set(line, QStringLiteral("Cod_Furnizor"), in_.text("Combo_Furnizor"));
            set(line, QStringLiteral("Document_Intern_Data"), receptionDate_);
            set(line, QStringLiteral("Document_Pozitia"), position);
            // Applied after the key fields above, so a mapping row that names one of those columns
            // replaces its value.
            for (const MappingRow& m : mapping_) {
                try {
                    // Reading the cell and setting the field share one try, so a failure of either
                    // loses this field only.
                    line.setValue(m.destination, bufferValue(m.column));
                } catch (const Error& e) {
                    error(e);
                }
            }
            if (a.found)
                completeFromArticle(line, a);
            // The window's defaults come after the article's data; set earlier, they would fill
            // the blanks and keep completeFromArticle() from using the article.
            if (blank(line.value(QStringLiteral("Tara_Origine"))))
                set(line, QStringLiteral("Tara_Origine"), in_.text("DEF_Combo_TaraOrigine"));
            if (blank(line.value(QStringLiteral("UM"))))
                set(line, QStringLiteral("UM"),
                    core::Value_Or_Default(in_.text("DEF_UM"), QStringLiteral("BUC")));
            if (blank(line.value(QStringLiteral("Denumire"))))
                set(line, QStringLiteral("Denumire"), Preluat);
            if (blank(line.value(QStringLiteral("Cod_Vamal"))))
                set(line, QStringLiteral("Cod_Vamal"), in_.text("DEF_CodVamal"));
            set(line, QStringLiteral("Arhivat"), false);
            set(line, QStringLiteral("Preluat"), Preluat);
            if (append(line))
                ++stored;
            status(code + QStringLiteral(" - OK"));
            try {
                buffer.moveNext();
            } catch (const Error& e) {
                error(e);
                // The loop has to end here: without a move to the next row it would take the same
                // row again and again.
                break;
            }
        }
        return stored;
    }

    // Each procedure has its own try, so a failure of the first is reported and the second still
    // runs.
    void complete() {
        status(QStringLiteral("Calculez taxele vamale . . . . . "));
        try {
            db::Command command(conn_, QStringLiteral("Intrari_Calcul_Valori"),
                                db::CommandKind::StoredProcedure);
            command.refreshParameters();
            command.setValue(1, in_.text("TXT_DocumentNumar"));
            command.setValue(2, documentDate_);
            command.setValue(3, receptionDate_);
            command.setValue(4, in_.text("Combo_Furnizor"));
            command.setValue(5, in_.text("Check_TVA_Furnizor") == QLatin1String("1") ? 1 : 0);
            command.execute();
        } catch (const Error& e) {
            error(e);
        }
        // Gives the caller a turn between the two server calls, which run one after the other on
        // this thread.
        yield();
        try {
            db::Command command(conn_, QStringLiteral("HS_Supl_Preluate_IN"),
                                db::CommandKind::StoredProcedure);
            command.refreshParameters();
            // The document date fills both parameters, as the text of the control and not as the
            // parsed date used above.
            command.setValue(1, in_.text("TXT_DocumentData"));
            command.setValue(2, in_.text("TXT_DocumentData"));
            command.execute();
        } catch (const Error& e) {
            error(e);
        }
    }

    // Set once in run() before any step that writes; header, lines and the first procedure rely on
    // them being valid.
    QDate documentDate_, receptionDate_;
    QHash<QString, Article> articles_; // by case-folded code
    std::optional<db::Appender> articleWriter_;
};

} // namespace

QString Takeover_Error_Text(qint32 number, const QString& description) {
    // The description is inserted last, so a "%1" inside it stays as it is.
    return QStringLiteral("EROARE : %1 - %2").arg(number).arg(description);
}

TakeoverResult Purchase_Takeover(db::Connection& company, const TakeoverInput& input,
                                 const TakeoverSink& sink) {
    // Each call gets a new run with an empty cache and mapping. Errors that no step catches, such
    // as one from the duplicate count, pass through to the caller.
    return PurchaseRun(company, input, sink).run();
}

} // namespace qo::import::buffered
