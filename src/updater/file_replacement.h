#pragma once

#include <QString>

namespace qo::updater {

// Puts a copy of `source` in place of `target`: written in full beside the target under a temporary name,
// then renamed over it, so the target is either the old file or the whole new one. The copy keeps the
// target's permissions (its executable bit) when there is a target, else the source's. False when the
// source cannot be read, the copy cannot be written whole (a full disk) or the rename fails; the
// temporary file is then removed and the target is as it was.
bool replaceFile(const QString& source, const QString& target);

} // namespace qo::updater
