#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the program: read line by line as UTF-8 with a Windows-1250 fallback, accepting CR LF,
// LF or CR; written as UTF-8 without BOM with CR LF line ends, atomically.
namespace qo::platform::textfiles {

// The text of raw file bytes, a leading BOM dropped: each line UTF-8 when its bytes are valid UTF-8,
// else Windows-1250. Line ends are left as they are.
QString decode(const QByteArray& bytes);

// Splits text into lines at CR LF, LF or CR; a final line end does not start another line.
QStringList splitLines(const QString& text);

// Turns every lone LF (and lone CR) into CR LF.
QString toCrLf(const QString& text);

// The whole text of a file, decoded as above. Throws qo::Error (53 "File not found") when the file
// cannot be read.
QString readText(const QString& path);

// The lines of a file, decoded and split as above. Throws like readText().
QStringList readLines(const QString& path);

// Writes text as UTF-8 without BOM, its line ends made CR LF, through QSaveFile (the old file stays
// whole when writing fails). Throws qo::Error when the file cannot be written.
void writeText(const QString& path, const QString& text);

// Writes each line followed by CR LF. Throws like writeText().
void writeLines(const QString& path, const QStringList& lines);

} // namespace qo::platform::textfiles
