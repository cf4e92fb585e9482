#pragma once

#include "intrastat/declaration_file_text.h"

#include "platform/db/connection.h"
#include "platform/db/sql_filter.h"

#include <QString>

// Writing a month's declaration file: the checks, the scratch file STR_1.xml under the program folder,
// the program's own copy in System/IntrastatSave and the copy in the save folder, and the messages.
namespace qo::intrastat {

struct DeclarationFileJob {
    DeclarationHeader header; // the company name as the box shows it
    platform::db::SqlFilter month;
    QString saveFolder; // Declaration_Save_Folder as held, ending with its separator
    platform::db::Connection company;
    platform::db::Connection common;
};

struct DeclarationFileOutcome {
    QString cleanedCompanyName; // what TXT_NumeCompanie shows from now on
    QString fileName;
    bool written = false; // the program's copy was written (the save folder's copy may be missing)
};

// Chooses the versions, reads the month's rows, checks them and writes the files: each file whole or
// not at all, an earlier file of the same name left whole when writing fails. Shows what happened:
// the offenders of a refusal or a file that could not be written (critical, "EROARE"), a missing save
// folder ("NU EXISTA DIRECTORUL :" with the folder, then where the program's copy was written), or
// "A fost generat fisierul " with the path of the save copy.
DeclarationFileOutcome writeDeclarationFile(DeclarationFileJob& job);

} // namespace qo::intrastat
