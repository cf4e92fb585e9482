#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// SQL text read as PostgreSQL's lexer reads it (SQLite's rules are a part of it): quoted text ('...',
// E'...' with backslash escapes, $tag$...$tag$), quoted names ("...") and comments.
namespace qo::platform::db::sqltext {

// Splits a script into statements at the ";" outside quotes, comments and dollar-quoted bodies;
// empty statements are dropped.
QStringList splitStatements(const QString& script);

// The text with its comments replaced by blanks (quoted text kept).
QString withoutComments(const QString& text);

// The text with `change` applied to every stretch outside quoted text, quoted names and comments.
QString mapCode(const QString& text, const std::function<QString(const QString&)>& change);

// The names and key words of the text in order: words outside quotes and comments as written,
// quoted names without their quotes (U&"..." escapes decoded).
QStringList words(const QString& text);

} // namespace qo::platform::db::sqltext
