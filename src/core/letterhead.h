#pragma once

#include <QImage>
#include <QString>

// A company's letterhead picture, kept as the exact bytes of its image file in the Antet column of the
// company's Firme row. Both routines work on the common database connection the login opened.
namespace qo::core {

// The picture stored for the company with this fiscal code; a null image when there is no such company,
// no picture, no open connection or bytes that are not a picture. Never shows a message.
QImage Load_Letterhead(const QString& fiscalCode);

// Stores the image file as the company's picture, replacing an earlier one; true when stored. A file that
// cannot be read as a picture shows "Invalid Picture File!" (title "EROARE") and stores nothing; any
// other failure (no such company, a refused write) gives false without a message.
bool Save_Letterhead(const QString& fiscalCode, const QString& imagePath);

} // namespace qo::core
