#pragma once

#include <QByteArray>
#include <QString>

namespace qo::intrastat::test {

// The errors libxml2 finds validating the bytes against the project's schema of the declaration file
// (tests/intrastat/data/declaration.xsd), one per line; "" for a valid file.
QString declarationSchemaErrors(const QByteArray& xml);

// A file of tests/intrastat/data, whole.
QByteArray dataFile(const QString& name);

} // namespace qo::intrastat::test
