#pragma once

#include <QByteArray>
#include <QString>

namespace qo::platform::readers {

// The text of a file's bytes in a declared character set: 65001 UTF-8 (a leading BOM dropped), else a
// single-byte code page (1250, 852, 1252, ...). A byte or sequence the character set does not define
// becomes U+FFFD, one for each byte, so nothing of the file vanishes unseen.
QString decodeBytes(const QByteArray& bytes, int codePage);

} // namespace qo::platform::readers
