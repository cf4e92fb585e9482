#pragma once

// The customs tariff as the statistics institute distributes it (the yearly CN_<year>.xml file of its
// nomenclature schema), turned into the common database's data scripts: sections, chapters, headings,
// subheadings, the declarable 8-digit codes of the year and the supplementary units they use.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qo::server::tariff {

// One row of a tariff level: its code, its Romanian text and the code of the level above ("" for a
// section). An 8-digit code carries its supplementary unit ("" when it has none).
struct TariffRow {
    QString code;
    QString description;
    QString parent;
    QString unit;
};

// The tariff of one year, every level keyed and ordered by code (sections in the file's order).
struct Tariff {
    int year = 0;
    QList<TariffRow> sections;    // HS_1: Roman numerals
    QList<TariffRow> chapters;    // HS_2: 2 digits, under the section the file gives
    QList<TariffRow> headings;    // HS_4
    QList<TariffRow> subheadings; // HS_6
    QList<TariffRow> codes;       // HS_8: the declarable 8-digit codes
    QStringList units;            // the supplementary units the codes use, sorted
    int addedSubheadings = 0;     // 6-digit parents the file lacks, made from their only code
    int addedHeadings = 0;        // 4-digit parents the file lacks, made from their only subheading
};

// The bytes of the source file; a name ending in ".gz" is read through gzip.
QByteArray readSource(const QString& path);

// Reads the file's items. Its Level is the depth in the institute's tree, which counts grouping texts
// (codes starting with "@", not rows here), so each row's parent comes from its code's prefix instead;
// a chapter keeps the section the file names. An 8-digit code whose 6-digit parent is missing gets one
// with the code's own text, and likewise a subheading whose heading is missing. Anything else that does
// not fit the tree (an unknown code shape, a repeated code, a chapter or section that is missing, a text
// too long for its column) is refused with an Error naming the item; so are a file without any 8-digit
// code, an entity the file does not define, and bytes the XML parser refuses (with its words and line).
Tariff parseTariff(const QByteArray& xml);

struct ScriptFile {
    QString name;    // NNNN_<what>.sql
    QByteArray text; // UTF-8
};

// The common database's scripts for the tariff, numbered from `firstNumber`: the supplementary units
// the list may lack, then one script per level, the 8-digit codes in several scripts of whole chapters.
QList<ScriptFile> tariffScripts(const Tariff& tariff, int firstNumber, const QString& sourceName);

// Writes the scripts into the folder (replacing files of the same names).
void writeScripts(const QList<ScriptFile>& scripts, const QString& folder);

} // namespace qo::server::tariff
