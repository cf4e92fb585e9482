#pragma once

#include "platform/db/field.h"
#include "platform/db/recordset.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace qo::platform::db {

// How typed text matches a text field.
enum class TextMatch { BeginsWith, Contains };

// Find and filter criteria built from what a user typed for one field. The text is a value, never
// part of an expression: quotes, "%" and "_" are plain characters.
class Criterion {
public:
    // A predicate matching rows whose field (found by name in the row) equals or matches the text:
    // - number fields of every kind (ADO 2, 3, 4, 5, 6, 14, 17, 20, 131) and flags (11): the text must
    //   read as one number under the locale (for flags also yes/no words) and the cell must equal it;
    // - date fields (135): the locale's short date or ISO, equal to the cell's day;
    // - any other field: the cell's text (numbers as vbStr shows them) begins with or contains the
    //   text, ignoring case.
    // nullopt when the text cannot be a value of the field: callers treat that as refused (nothing
    // found, filter unchanged). Null cells never match.
    static std::optional<Predicate> fromTyped(const FieldInfo& field, const QString& typed, TextMatch op,
                                              const QLocale& locale);
};

} // namespace qo::platform::db
