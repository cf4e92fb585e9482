/*
 * Turns the reading window's fields and the rows of the import buffer into one export invoice: a
 * header, its lines and the articles those lines lack. The date and the duplicate check come
 * first, then header and lines are stored in one transaction, and two stored procedures run after
 * its commit. Column mapping decides which buffer column feeds which line column; gaps are filled
 * from the article, then from the window's defaults, then from fixed texts. Most errors inside a
 * row are shown and the run goes on, so a finished run may have stored fewer lines than the buffer
 * holds.
 */
#include "import/buffered/export_takeover.h"
#include "import/buffered/takeover_run.h"

#include "core/value_tests.h"
#include "exports/export_document.h"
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

const QString ExportPreluat = QStringLiteral("PRELUAT");

// An article of the run as the lines take from it.
struct ExportArticle {
    // Decides whether completeFromArticle runs for the row. It is also true after a failed
    // look-up, with the other fields null.
    bool found = false;
    QVariant name, customsCode, unit, netMass;
};

// One object serves one take-over: the document date, the article memory and the article appender
// live as long as the run. The base is inherited privately, so callers reach run() only.
class ExportRun : TakeoverRun {
public:
    ExportRun(db::Connection& company, const TakeoverInput& input, const TakeoverSink& sink)
        : TakeoverRun(company, input, sink) {}

    TakeoverResult run() {
        TakeoverResult result;
        status(QStringLiteral("Se salveza datele din antet ...... "));
        // Parsed before the transaction opens, because the key filter, the header and the lines
        // all need a real date; an unreadable one ends the run with nothing written.
        const auto documentDate = platform::numbers::parseUserDate(in_.text("TXT_DocumentData"), QLocale());
        if (!documentDate) {
            status(Takeover_Error_Text(err::TypeMismatch, err::standardText(err::TypeMismatch)));
            result.end = TakeoverEnd::BadDate;
            return result;
        }
        documentDate_ = *documentDate;
        // Set before the duplicate test, so a Duplicate result also carries the filter that finds
        // the invoice already there.
        result.filter = exports::Export_Key_Filter(in_.text("TXT_DocumentNumar"), documentDate_);
        // Holds the duplicate count, the header, the lines and new articles together. The
        // Duplicate and HeaderRefused exits below leave without reaching a commit.
        db::Transaction all(conn_, db::Transaction::Mode::Immediate);
        const QVariant existing =
            conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet") + result.filter.sql(),
                         result.filter.params());
        if (existing.toLongLong() > 0) {
            result.end = TakeoverEnd::Duplicate;
            return result;
        }
        if (!storeHeader()) {
            result.end = TakeoverEnd::HeaderRefused;
            return result;
        }
        status(QStringLiteral("Datele din antet - OK"));
        status(QStringLiteral("Se salveza datele din continut ...... "));
        readMapping();
        // The article code is the one mapping the lines cannot do without. When it is missing, the
        // header is still committed and the invoice stays without lines; complete() is not run.
        const int codeColumn = mappedColumn(QStringLiteral("Cod_MA_PF"));
        if (codeColumn == 0) {
            all.commit();
            result.end = TakeoverEnd::NoArticleColumn;
            return result;
        }
        result.lines = storeLines(codeColumn);
        all.commit();
        // Runs after the commit, so a failing calculation cannot take the stored invoice with it.
        // On this path result.end keeps its initial value.
        complete();
        status(QStringLiteral("OK :  %1 din : %2")
                   .arg(in_.text("TXT_DocumentNumar"), in_.text("TXT_DocumentData")));
        return result;
    }

private:
    // Fills one header row from the window's controls and returns whether it was appended; false
    // ends the run as HeaderRefused. The seller's codes come from the company's fiscal code and
    // its country is fixed to RO, whatever the window shows.
    bool storeHeader() {
        db::Appender header(conn_, QStringLiteral("Factura_Export_Antet"));
        const auto text = [&](const char* column, const char* control) {
            set(header, QLatin1String(column), in_.text(control));
        };
        // Only the exact text "1" counts as set; an empty text or "-1" stores false.
        const auto flag = [&](const char* column, const char* control) {
            set(header, QLatin1String(column), in_.text(control) == QLatin1String("1"));
        };
        // For amounts and day counts that should hold 0 rather than a blank when nothing was
        // typed.
        const auto orZero = [&](const char* column, const char* control) {
            set(header, QLatin1String(column), core::Value_Or_Default(in_.text(control), 0));
        };
        flag("SeIncaseaza", "CHK_Incasare");
        text("Curs_Schimb", "TXT_Curs");
        text("Alte_Comentarii", "TXT_AlteComentarii");
        text("Text_Standard", "TXT_TextStandard");
        text("Functie", "TXT_Functie");
        text("Nume", "TXT_Nume");
        orZero("Scade_valoare", "TXT_Suma_4");
        text("Scade_desc", "TXT_DescSuma_4");
        orZero("Adauga_valoare_3", "TXT_Suma_3");
        text("Adauga_desc_3", "TXT_DescSuma_3");
        orZero("Adauga_valoare_2", "TXT_Suma_2");
        text("Adauga_desc_2", "TXT_DescSuma_2");
        orZero("Adauga_valoare_1", "TXT_Suma_1");
        text("Adauga_desc_1", "TXT_DescSuma_1");
        text("Nr_DVE", "TXT_DVNumar");
        set(header, QStringLiteral("Data_DVE"), typedDate("TXT_DVData"));
        text("Info_Ambalare", "TXT_InfoAmbalare");
        text("Info_Comanda", "TXT_InfoComanda");
        text("Info_Transport", "TXT_InfoTransport");
        text("Info_Plata", "TXT_InfoPlata");
        orZero("Termen_Plata_Zile", "TXT_TermenPlataZile");
        text("Proc_TVA", "TXT_ProcTVA");
        flag("Scutit_TVA", "Scutit_TVA");
        flag("Scutit_TVA_1", "Scutit_TVA_1");
        flag("Scutit_TVA_2", "Scutit_TVA_2");
        flag("Scutit_TVA_3", "Scutit_TVA_3");
        flag("Scutit_TVA_4", "Scutit_TVA_4");
        set(header, QStringLiteral("Explicatii_TVA"),
            core::Value_Or_Default(in_.text("TXT_Scutit_TVA_Explicatie"),
                                   QStringLiteral("SCUTIT CU DREPT DE DEDUCERE")));
        text("AutoNumar", "TXT_AutoNr");
        text("Numar_Doc_Transport", "TXT_DocTransport");
        text("Loc_Livrare", "TXT_CondLivrareLoc");
        text("Cumparator", "TXT_Cumparator");
        text("Destinatar", "TXT_Destinatar");
        text("Vanzator", "TXT_Vanzator");
        set(header, QStringLiteral("Document_Data"), documentDate_);
        set(header, QStringLiteral("Data_Livrarii"), typedDate("TXT_Data_Livrarii"));
        text("Document_Numar", "TXT_DocumentNumar");
        text("Cod_Destinatar", "CMB_CodDestinatar");
        text("Mod_Calcul", "CMB_ModCalcul");
        text("Moneda", "CMB_Moneda");
        text("Cond_Livrare", "CMB_CondLivrare");
        text("Cod_Cumparator", "CMB_CodCumparator");
        set(header, QStringLiteral("VAT_No_Vanzator"), in_.companyFiscalCode);
        set(header, QStringLiteral("Cod_Vanzator"), in_.companyFiscalCode);
        text("VAT_No_Cumparator", "TXT_VAT_Cumparator");
        text("VAT_No_Destinatar", "TXT_VAT_Destinatar");
        text("Mod_Transport", "Combo_ModTransport");
        text("Cod_Tara_Cumparator", "Combo_TaraCumparator");
        text("Cod_Tara_Destinatar", "Combo_TaraDestinatar");
        text("Tip_Operatiune", "Combo_TipOperatiune");
        text("Tip_Tranzactie", "Combo_TipTranzactie");
        flag("Op_Triunghiulara", "Check_OpTriunghiulara");
        text("TIP_OP_CONTA", "Combo_OP_Conta");
        set(header, QStringLiteral("Cod_Tara_Vanzator"), QStringLiteral("RO"));
        return append(header);
    }

    // The buffer column of the last mapping row naming the column (the one whose value a line keeps);
    // 0 when none does.
    int mappedColumn(const QString& destination) const {
        // Searches backwards because storeLines writes the mappings forwards and a later one
        // overwrites an earlier. If columns 2 and 5 both map to UM, the line ends with column 5,
        // and so does this result.
        for (auto it = mapping_.crbegin(); it != mapping_.crend(); ++it)
            if (it->destination.compare(destination, Qt::CaseInsensitive) == 0)
                return it->column;
        return 0;
    }

    // Mapping columns count from 1 and recordset fields from 0, so column 3 reads field 2. Column
    // 0 means unmapped and must be sorted out by the caller, as bufferOr does.
    QVariant bufferValue(int column) const { return in_.buffer->value(column - 1); }

    QVariant bufferOr(int column, const QVariant& fallback) {
        if (column == 0)
            return fallback;
        // The fallback serves unmapped columns only: a mapped column that cannot be read shows its
        // error and gives a null value.
        try {
            return bufferValue(column);
        } catch (const Error& e) {
            error(e);
            return {};
        }
    }

    // The row's article: found in the run's memory or the table, else created (not found for this
    // row; later rows of the code find it as it was written). A failed look-up counts as found with
    // nothing to give.
    ExportArticle article(const QString& code, int nameColumn, int customsColumn, int unitColumn) {
        // Codes differing only in case share one entry, so "ab1" after "AB1" is answered from
        // memory without a query.
        const QString key = code.toCaseFolded();
        if (auto it = articles_.constFind(key); it != articles_.constEnd())
            return *it;
        try {
            auto rows = conn_.query(QStringLiteral("SELECT Denumire_RO, Cod_Vamal, UM, Greutate_Neta "
                                                   "FROM MA_PF WHERE Cod_MA_PF = ?"),
                                    {code});
            if (rows->recordCount() > 0) {
                // When several rows match, the first one is taken and remembered for the rest of
                // the run.
                rows->moveFirst();
                return *articles_.insert(
                    key, {true, rows->value(0), rows->value(1), rows->value(2), rows->value(3)});
            }
        } catch (const Error& e) {
            // Not remembered, so the next row with this code queries again. Returning found as
            // true also keeps the code from being created as a new article when it may already
            // exist.
            error(e);
            return {true, {}, {}, {}, {}};
        }
        // Opened at the first article to create, so a run whose articles all exist does not open
        // it.
        if (!articleWriter_)
            articleWriter_.emplace(conn_, QStringLiteral("MA_PF"));
        db::Appender& w = *articleWriter_;
        // The appender is shared by all new articles; without clearing, values of the previous one
        // could carry over.
        w.clear();
        const QString defaultUnit =
            core::Value_Or_Default(in_.text("DEF_UM"), QStringLiteral("BUC")).toString();
        set(w, QStringLiteral("Cod_MA_PF"), code);
        set(w, QStringLiteral("Denumire_RO"), ExportPreluat);
        set(w, QStringLiteral("Denumire_EN"), bufferOr(nameColumn, QStringLiteral("XXXXX")));
        set(w, QStringLiteral("UM"), bufferOr(unitColumn, defaultUnit));
        set(w, QStringLiteral("Cod_Vamal"),
            bufferOr(customsColumn,
                     core::Value_Or_Default(in_.text("DEF_CodVamal"), QStringLiteral("00000000"))));
        // Read back from the appender, so later rows get the values as it holds them. No net mass
        // is written for a new article, hence the null, which decimalOf later counts as 0.
        const ExportArticle written{true, w.value(QStringLiteral("Denumire_RO")),
                                    w.value(QStringLiteral("Cod_Vamal")), w.value(QStringLiteral("UM")),
                                    QVariant()};
        // Remembered only once stored; after a refused append, the next row with the code looks it
        // up and tries to create it again.
        if (append(w))
            articles_.insert(key, written);
        // Tells the caller to skip completeFromArticle for this row, whose gaps are then filled by
        // the defaults in storeLines.
        return {};
    }

    static bool blank(const QVariant& v) { return core::Is_Blank(v); }
    // Narrower than a test for zero: a number 0 or a text of spaces is not empty here.
    static bool empty(const QVariant& v) {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    }
    // A number or 0.
    static Decimal decimalOf(const QVariant& v) { return Decimal::fromVariant(v).value_or(Decimal()); }

    // Fills only what the mapping left open and so must run after it. It also comes before the
    // defaults of storeLines, which gives the article's values precedence over them.
    void completeFromArticle(db::Appender& line, const ExportArticle& a) {
        if (blank(line.value(QStringLiteral("Denumire"))))
            set(line, QStringLiteral("Denumire"), a.name);
        const QVariant customs = line.value(QStringLiteral("Cod_Vamal"));
        // A customs code starting with four zeros counts as a placeholder: "00001234" is replaced
        // by the article's code, "12340000" is kept.
        if (blank(customs) || customs.toString().left(4) == QLatin1String("0000"))
            set(line, QStringLiteral("Cod_Vamal"),
                core::Value_Or_Default(a.customsCode, QStringLiteral("XXXXXXXX")));
        if (blank(line.value(QStringLiteral("UM"))))
            set(line, QStringLiteral("UM"), a.unit);
        const QVariant net = line.value(QStringLiteral("Net"));
        // A net of 0, or one that is no number, is worked out like a blank one: a net mass of 2.5
        // and a quantity of 4 give 10.
        if (blank(net) || decimalOf(net).isZero()) {
            try {
                const Decimal product =
                    decimalOf(a.netMass) * decimalOf(line.value(QStringLiteral("Cantitate")));
                set(line, QStringLiteral("Net"), QVariant::fromValue(product));
            } catch (const Error& e) {
                error(e);
            }
        }
    }

    // The unit price: the value over the quantity in full; none when either is empty, the error shown
    // when the quantity is 0.
    void setUnitPrice(db::Appender& line) {
        const auto value = Decimal::fromVariant(line.value(QStringLiteral("Valoare")));
        const auto quantity = Decimal::fromVariant(line.value(QStringLiteral("Cantitate")));
        // Leaves a price that came through the mapping untouched.
        if (!value || !quantity)
            return;
        try {
            // Thrown and caught within this function so that a zero quantity is shown like other
            // errors and the line is still stored. Otherwise a value of 250 over a quantity of 4
            // gives 62.5, replacing a mapped price.
            if (quantity->isZero())
                throw Error::standard(err::DivisionByZero);
            set(line, QStringLiteral("Pret_Unitar"), QVariant::fromValue(*value / *quantity));
        } catch (const Error& e) {
            error(e);
        }
    }

    // Makes one invoice line per buffer row and returns how many were appended. For each row the
    // order matters: key fields, mapped values, article values, defaults, unit price, zeros,
    // append.
    int storeLines(int codeColumn) {
        const int nameColumn = mappedColumn(QStringLiteral("Denumire"));
        const int customsColumn = mappedColumn(QStringLiteral("Cod_Vamal"));
        const int unitColumn = mappedColumn(QStringLiteral("UM"));
        db::Appender line(conn_, QStringLiteral("Factura_Export_Continut"));
        int stored = 0;
        qint32 position = 0;
        auto& buffer = *in_.buffer;
        // Without a first row there is nothing to read; the caller still commits the header, with
        // 0 lines.
        try {
            buffer.moveFirst();
        } catch (const Error& e) {
            error(e);
            return 0;
        }
        while (true) {
            try {
                // A failure here ends the loop but keeps the lines already stored.
                if (buffer.eof())
                    break;
            } catch (const Error& e) {
                error(e);
                break;
            }
            const QString code = bufferOr(codeColumn, QVariant()).toString();
            status(QStringLiteral("Se preia ...... ") + code);
            const ExportArticle a = article(code, nameColumn, customsColumn, unitColumn);
            // Counts buffer rows, not stored lines: if the second of three rows is refused,
            // positions 1 and 3 remain and the result is 2.
            ++position;
            line.clear();
            set(line, QStringLiteral("Document_Numar"), in_.text("TXT_DocumentNumar"));
            set(line, QStringLiteral("Document_Data"), documentDate_);
            set(line, QStringLiteral("Pozitia"), position);
            // Runs after the key fields are set, so a mapping onto Document_Numar, Document_Data
            // or Pozitia overrides them.
            for (const MappingRow& m : mapping_) {
                // Each value has its own handler, so one refused value costs that column alone and
                // the remaining mappings still apply.
                try {
                    line.setValue(m.destination, bufferValue(m.column));
                } catch (const Error& e) {
                    error(e);
                }
            }
            if (a.found)
                completeFromArticle(line, a);
            if (empty(line.value(QStringLiteral("Tara_Origine"))))
                set(line, QStringLiteral("Tara_Origine"), QStringLiteral("RO"));
            // Needed for known articles too, since the article's own unit may be blank.
            if (blank(line.value(QStringLiteral("UM"))))
                set(line, QStringLiteral("UM"),
                    core::Value_Or_Default(in_.text("DEF_UM"), QStringLiteral("BUC")));
            if (blank(line.value(QStringLiteral("Denumire"))))
                set(line, QStringLiteral("Denumire"), ExportPreluat);
            if (blank(line.value(QStringLiteral("Cod_Vamal"))))
                set(line, QStringLiteral("Cod_Vamal"), in_.text("DEF_CodVamal"));
            set(line, QStringLiteral("Preluat"), ExportPreluat);
            // Must follow the mapping, which supplies Valoare and Cantitate.
            setUnitPrice(line);
            // Comes last so that a computed Net is kept and only columns still empty become 0.
            for (const char* column :
                 {"Net", "Valoare_2", "Valoare_3", "Valoare_4", "Valoare_5", "Unitar_Valoare_2"})
                if (empty(line.value(QLatin1String(column))))
                    set(line, QLatin1String(column), 0);
            if (append(line))
                ++stored;
            status(code + QStringLiteral(" - OK"));
            try {
                // Ends the loop on failure, as staying on the same row would store it again and
                // again.
                buffer.moveNext();
            } catch (const Error& e) {
                error(e);
                break;
            }
        }
        return stored;
    }

    // Runs two procedures over the stored invoice. Each has its own handler, so a failure of the
    // first is shown and the second still runs.
    void complete() {
        status(QStringLiteral("Calculez valorile . . . . . "));
        try {
            db::Command command(conn_, QStringLiteral("Iesiri_Calcul_Valori"),
                                db::CommandKind::StoredProcedure);
            command.refreshParameters();
            command.setValue(1, in_.text("TXT_DocumentNumar"));
            // Passes the parsed date, while the procedure below gets the date as typed.
            command.setValue(2, documentDate_);
            command.setValue(3, in_.text("CMB_ModCalcul"));
            command.setValue(4, in_.text("TXT_ProcTVA"));
            command.setValue(5, in_.text("Scutit_TVA") == QLatin1String("1") ? 1 : 0);
            command.execute();
        } catch (const Error& e) {
            error(e);
        }
        yield();
        try {
            db::Command command(conn_, QStringLiteral("HS_Supl_Preluate_OUT"),
                                db::CommandKind::StoredProcedure);
            command.refreshParameters();
            // The procedure takes a period; the same date as start and end narrows it to the
            // invoice's day.
            command.setValue(1, in_.text("TXT_DocumentData"));
            command.setValue(2, in_.text("TXT_DocumentData"));
            command.setValue(3, in_.companyFiscalCode);
            command.execute();
        } catch (const Error& e) {
            error(e);
        }
    }

    QDate documentDate_;
    // Holds articles read or created in this run, so a code repeated over many rows normally costs
    // one look-up.
    QHash<QString, ExportArticle> articles_; // by case-folded code
    std::optional<db::Appender> articleWriter_;
};

} // namespace

TakeoverResult Export_Takeover(db::Connection& company, const TakeoverInput& input,
                               const TakeoverSink& sink) {
    return ExportRun(company, input, sink).run();
}

} // namespace qo::import::buffered
