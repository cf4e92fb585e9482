#pragma once

#include <QString>
#include <optional>

namespace qo::updater {

// Compares two four-part version texts ("1.0.0.10"): 1 when the first is newer, -1 when it is older, 0
// when they are equal or no rule decides; nullopt when the comparison fails (the second has no part where
// the first has one, or has no parts at all, or a part is no whole number). A text "" has no parts. When
// the second has more parts than the first and its last part is not 0, the first counts as older.
std::optional<int> compareVersionTexts(const QString& first, const QString& second);

// The same over the versions compiled into two files (the system facts' fileVersionOf: "" for a file
// that carries none, or that is missing).
std::optional<int> Compare_File_Versions(const QString& firstPath, const QString& secondPath);

} // namespace qo::updater
