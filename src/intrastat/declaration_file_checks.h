#pragma once

#include "intrastat/declaration_file_text.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// What the declaration file is checked against before anything is written: the header's own forms
// here, the items' forms in the rules the server's verification shares.
namespace qo::intrastat {

class DeclarationRowReader;

// The most offenders a refusal names.
inline constexpr int MostOffendersShown = 10;

// What the header lacks, each as "Antet : <element>": the company's and the representative's VatNr of
// 10 digits, a year of four digits and a month 1 to 12, the code-list versions, the representative's
// locality and county codes, no control characters in any text written.
QStringList headerOffenders(const DeclarationHeader& header, bool versionsFound);

// "Fisierul XML nu a fost generat", then one line per offender, each line after a CR LF.
QString refusalText(const QStringList& offenders);

// The file of a month: its bytes, or the offenders that keep it from being written (the header's
// first, then "Poz <Pozitia> : <element>" of the items, at most MostOffendersShown). The header's
// company name is written as given.
struct DeclarationFileContent {
    QByteArray bytes;
    QStringList offenders;
};
DeclarationFileContent composeDeclarationFile(const DeclarationHeader& header,
                                              const std::optional<QStringList>& versions,
                                              const DeclarationRowReader& rows);

} // namespace qo::intrastat
