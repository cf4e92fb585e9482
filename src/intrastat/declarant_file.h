#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The declarant data the declaration editor remembers from one opening to the next: the representative
// declarant's identity and address, whether one files the declaration, and the company's contact boxes
// (which the company record overwrites at every load). One line per control, "name=value".
namespace qo::intrastat {

using DeclarantValues = QList<QPair<QString, QString>>;

// The remembered controls, in the order the file is written.
const QStringList& Declarant_Controls();

// System/Default/Frm_INTRASTAT.txt under the program folder.
QString Declarant_File_Path();

// The remembered values a file holds, in file order, names as the controls spell them. A missing or
// unreadable file gives none; lines without "=" and names of other controls are passed over. Values
// are taken as written ("|" stays "|"); UTF-8 or Windows-1250.
DeclarantValues Read_Declarant_File(const QString& path);

// Writes one line per remembered control, in the order of Declarant_Controls(), each value taken from
// `values` by name (letter case ignored; "" when missing), line breaks written as "|". The file is
// replaced whole or not at all: false when it could not be written, the old file then stays as it was.
bool Write_Declarant_File(const QString& path, const DeclarantValues& values);

// The company's Intrastat contact person split for the two name boxes: the text up to its first blank
// and the text after it, both trimmed. Without a blank the first name is empty and the last name the
// whole text, trimmed.
QPair<QString, QString> Split_Contact_Person(const QString& person);

} // namespace qo::intrastat
