#pragma once

#include <QLocale>

namespace qo::test {

// Makes a locale the default of every QLocale() for a scope, then restores the one before (the test
// main's ro_RO).
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(saved_); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    QLocale saved_;
};

} // namespace qo::test
