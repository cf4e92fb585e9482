#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

namespace qo::test {

// One cell of a written sheet: its type attribute ("" number, "inlineStr", "s", "b"), its style index and
// its text (the inline or shared string, or the number as written).
struct SheetCell {
    QString type;
    QString style;
    QString text;
};

// A member of an .xlsx file (a zip), read with unzip.
inline QByteArray zipMember(const QString& file, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

// The cells of the first sheet by reference ("A1"), with shared strings resolved.
inline QMap<QString, SheetCell> readSheet(const QString& file) {
    QStringList shared;
    QXmlStreamReader ss(zipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
            shared << ss.readElementText();

    QMap<QString, SheetCell> cells;
    QXmlStreamReader x(zipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            cells[ref] = {x.attributes().value(QLatin1String("t")).toString(),
                          x.attributes().value(QLatin1String("s")).toString(),
                          {}};
        } else if (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) {
            SheetCell& c = cells[ref];
            c.text = x.readElementText();
            if (c.type == QLatin1String("s"))
                c.text = shared.value(c.text.toInt());
        }
    }
    return cells;
}

} // namespace qo::test
