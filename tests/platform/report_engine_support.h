/*
 * Supplies the report tests with fixed input: an XML text defining three reports, helpers that
 * write and read whole files, and a maker of sales rows. A test writes the definition to a
 * temporary folder, loads one report by name from that path and gives it rows from salesRows(),
 * whose columns are the ones "Vanzari" refers to. "Documente" has an empty Colete field where a
 * test can attach the report "Colete".
 */
#pragma once

#include "platform/db/recordset.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace qo::test {

// A definition file with a grouped sales report, a report hosting a sub-report and the sub-report.
// The sections of "Vanzari" stand out of print order on purpose.
inline const char* salesDefinition() {
    // The XML declaration has to follow the opening parenthesis directly, as nothing may stand
    // before it in a document. Field texts beginning with "=" are expressions, the others are
    // shown as they stand; the joining operator & has to be written &amp; here.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<Reports>
  <Report name="Vanzari" group="Client">
    <Page orientation="1" paper="9" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
    <Section kind="Page Footer" height="300">
      <Field name="Pagina" width="4000">="Pagina " &amp; Page &amp; " din " &amp; Pages</Field>
    </Section>
    <Section kind="Header" height="600">
      <Field name="Titlu" width="5000" height="400" size="14" bold="1">Raport vanzari</Field>
      <Field name="TXT_Primul" left="6000" width="3000">=[Numar]</Field>
    </Section>
    <Section kind="Page Header" height="300">
      <Field name="Coloane" width="5000" border="1">Numar / Valoare</Field>
    </Section>
    <Section kind="Group Header" height="300">
      <Field name="Client" width="5000" bold="1">="Client: " &amp; [Client]</Field>
    </Section>
    <Section kind="Detail" height="300">
      <Field name="Numar" width="2000">=[Numar]</Field>
      <Field name="Valoare" left="3000" width="2000" align="right" format="##,##0.00">=[Valoare]</Field>
    </Section>
    <Section kind="Group Footer" height="300">
      <Field name="TotalClient" left="3000" width="2000" align="right">="Total " &amp; Format(Sum([Valoare]), "##,##0.00")</Field>
    </Section>
    <Section kind="Footer" height="300">
      <Field name="Total" left="3000" width="2000" align="right" format="##,##0.00">=Sum([Valoare])</Field>
      <Field name="Lipsa" left="6000" width="2000">Total general</Field>
    </Section>
  </Report>
  <Report name="Documente">
    <Page orientation="2"/>
    <Section kind="Header" height="300">
      <Field name="Logo" kind="picture" width="1000" height="300"></Field>
    </Section>
    <Section kind="Detail" height="600">
      <Field name="Numar" width="2000">=[Numar]</Field>
      <Field name="Colete" top="300" width="6000" height="0"></Field>
    </Section>
  </Report>
  <Report name="Colete">
    <Section kind="Detail" height="250">
      <Field name="Colet" left="500" width="3000">="Colet " &amp; [Cod]</Field>
    </Section>
    <Section kind="Footer" height="250">
      <Field name="Bucati" left="500" width="3000">="Bucati: " &amp; Sum([Bucati])</Field>
    </Section>
  </Report>
</Reports>
)";
}

// An existing file of that name is replaced. The file closes on return, so the path can be read at
// once.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A file that cannot be opened gives an empty array, just as an empty file does.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sales rows: Numar (text), Client (text), Valoare (number).
struct Sale {
    // These are borrowed pointers: the texts must live until salesRows() has copied them.
    const char* number;
    const char* client;
    double value;
};

inline std::shared_ptr<platform::db::Recordset> salesRows(const QList<Sale>& sales) {
    using platform::db::FieldInfo;
    auto field = [](const char* name, int type) {
        FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.adoType = type;
        return f;
    };
    platform::db::RecordsetBuilder b({field("Numar", platform::db::ado::VarChar),
                                      field("Client", platform::db::ado::VarChar),
                                      field("Valoare", platform::db::ado::Double)});
    // Cells go in by position, in the order of the fields above. An empty list still gives a set
    // with its three columns, which a report can render.
    for (const Sale& s : sales) {
        b.appendText(QString::fromUtf8(s.number));
        b.appendText(QString::fromUtf8(s.client));
        b.appendDouble(s.value);
        b.endRow();
    }
    return b.finish();
}

} // namespace qo::test
