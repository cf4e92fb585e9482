#pragma once

#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// True for the database format words of dBase files: "dBASE III", "dBASE IV", "dBASE 5.0" (any case).
bool isDbaseFormat(const QString& format);

// The rows of a dBase file (shapelib's DBF reader): numbers, text in the file's code page (its language
// driver or .cpg; Windows-1250 without one), dates, flags; deleted records left out. Raises 0x80004005
// for a format word that is no dBase one or a file shapelib cannot open, 53/75 for a file that cannot be
// read.
std::shared_ptr<db::Recordset> readDbaseFile(const QString& path, const QString& format);

} // namespace qo::platform::readers
