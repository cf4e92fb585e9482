#pragma once

#include "platform/core/error.h"

#include <QString>

// Failures of the source-file readers: every one carries the source "Preluare_Fisiere" and names the
// file or object it is about.
namespace qo::platform::readers {

inline const QString ErrorSource = QStringLiteral("Preluare_Fisiere");

// Error numbers of the readers beyond the platform's own.
inline constexpr qint32 InvalidArgument = 5;
inline constexpr qint32 SubscriptOutOfRange = 9;

[[noreturn]] void fail(qint32 number, const QString& description);

// 53 when the file is missing, 75 when it is there but cannot be read; returns quietly otherwise.
void requireReadableFile(const QString& path);

} // namespace qo::platform::readers
