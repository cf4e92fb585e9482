#pragma once

#include <QString>

// Opening a file in a program the workstation settings name (a browser, a PDF reader).
namespace qo::core {

// Starts `program` with the file as its one argument, without waiting for it: the file is never part
// of a command line, so blanks in its folders break nothing. Nothing happens when `found` is false
// (the program was not found at start-up). One pair of double quotes around the program is dropped.
// A file given as an absolute path is passed as it is; any other path (with "\" or "/") names a file
// below the program folder. Raises 53 (file not found) naming the program when it cannot be started.
void Start_With_File(bool found, const QString& program, const QString& file);

} // namespace qo::core
