#pragma once

#include "platform/db/connection.h"

#include <QString>

#include <functional>

namespace qo::platform::db {
class Recordset;
}

// The take-over of a whole package: the header rows and the line rows read from one file become
// export invoices or purchase documents of the company database, completed from fixed values, the
// window's defaults and the article nomenclature, in one transaction.
namespace qo::import::packages {

enum class Destination { Export, Purchase };

// The window's group of default values as they stand when the take-over runs.
struct PackageDefaults {
    QString tipOperatiune = QStringLiteral("UE");
    QString tipTranzactie = QStringLiteral("1.1");
    QString modTransport = QStringLiteral("3");
    QString condLivrare;                        // "EXW" export, "CIP" purchase
    QString modCalcul = QStringLiteral("1");    // export only
    QString taraOrigine = QStringLiteral("DE"); // purchase only
    QString codVamal = QStringLiteral("00000000");
    QString um = QStringLiteral("BUC");
};

// What an export header takes from the current company.
struct SellerValues {
    QString sellerBlock;
    QString fiscalCode;
};

struct TakeOverResult {
    QString log;
    bool stored = false; // false: the whole package was rolled back
    int headerRows = 0;
    int lineRows = 0;
};

// The error entry that the log glues at its end.
QString errorEntry(qint32 number, const QString& description);
// "<caption><p> % " with p = done / total * 100 rounded half to even.
QString progressText(const QString& caption, int done, int total);

class PackageTakeOver {
public:
    PackageTakeOver(platform::db::Connection company, Destination destination, PackageDefaults defaults,
                    SellerValues seller = {});

    // Called with the progress text whenever it changes.
    void setProgress(std::function<void(const QString&)> progress) { progress_ = std::move(progress); }

    // Takes over every row of both row sets (walked from their first row) and runs the closing
    // procedure after the package is committed. Never raises: failures are log entries.
    TakeOverResult run(platform::db::Recordset& headerRows, platform::db::Recordset& detailRows);

    // The closing procedure of the destination.
    QString closingProcedure() const;

private:
    platform::db::Connection db_;
    Destination destination_;
    PackageDefaults defaults_;
    SellerValues seller_;
    std::function<void(const QString&)> progress_;
};

} // namespace qo::import::packages
