#pragma once

#include <QLocale>
#include <QString>

// The locale the program works with, decided once at start-up from the environment's.
namespace qo::platform::system {

// True for a locale name that is no choice of the user's: none, "C" or "POSIX", with or without an
// encoding or a modifier ("C.UTF-8", "POSIX@euro"), as a fresh system leaves it.
bool isUnchosenLocaleName(const QString& name);

// The locale for an environment's locale: the Romanian conventions (ro_RO dates and numbers) when the
// environment names no locale of the user's, else the environment's own.
QLocale programLocale(const QLocale& environment);

// Makes programLocale(QLocale::system()) the default of every QLocale() of the program. Called once at
// start-up, before any window or service reads a date or a number.
void applyProgramLocale();

} // namespace qo::platform::system
