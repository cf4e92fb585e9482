#pragma once

#include <QString>

namespace qo::platform::readers {

// Where the normalised copy of a delimited text source goes, always in the source's own folder: the
// source path less its last four characters plus "_Nou.txt" when the file name is longer than four
// characters (facturi.csv gives facturi_Nou.txt), else "<name>_Nou.txt" beside it (ab gives ab_Nou.txt).
QString normalisedCopyPath(const QString& sourcePath);

} // namespace qo::platform::readers
