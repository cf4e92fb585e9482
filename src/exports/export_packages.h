#pragma once

#include <QDate>
#include <QString>

namespace qo::platform::forms {
class Form;
}

namespace qo::exports {

// One invoice line as the packages window is opened on it: its key and the texts the lines grid shows.
struct PackedLine {
    QString number;
    QDate date;
    qint64 position = 0;
    QString dateText;
    QString positionText;
    QString article;
    QString description;
};

// Opens the packages window modal over `owner` on the line: sets Export_Line_Filter to the line's key
// and position, loads the window, writes the line into its boxes TXT_DocumentNumar, TXT_DocumentData,
// TXT_DocumentPozitia, TXT_Cod_MAPF and TXT_Denumire, captions it "Ambalare : <number> / <date> -
// <position> - <article>" and returns once it has closed.
void openPackagesWindow(platform::forms::Form* owner, const PackedLine& line);

} // namespace qo::exports
