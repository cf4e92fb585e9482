// Run by hand, not by the build: turns the statistics institute's tariff file of a year into the common
// database's data scripts, numbered from the given number. The README tells how the shipped ones were made.
#include "platform/core/error.h"
#include "server/tools/tariff_conversion.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace qo;
using namespace qo::server::tariff;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool numbered = false;
    const int first = args.size() == 4 ? args[3].toInt(&numbered) : 0;
    if (!numbered || first <= 0) {
        std::fprintf(stderr,
                     "usage: qo_convert_tariff <CN_year.xml[.gz]> <output folder> <first script number>\n");
        return 2;
    }
    try {
        const Tariff tariff = parseTariff(readSource(args[1]));
        const QList<ScriptFile> scripts = tariffScripts(tariff, first, QFileInfo(args[1]).fileName());
        writeScripts(scripts, args[2]);
        std::printf(
            "%d: %lld sections, %lld chapters, %lld headings (%d added), %lld subheadings (%d added), "
            "%lld codes, %lld units; %lld scripts\n",
            tariff.year, qint64(tariff.sections.size()), qint64(tariff.chapters.size()),
            qint64(tariff.headings.size()), tariff.addedHeadings, qint64(tariff.subheadings.size()),
            tariff.addedSubheadings, qint64(tariff.codes.size()), qint64(tariff.units.size()),
            qint64(scripts.size()));
    } catch (const Error& e) {
        std::fprintf(stderr, "qo_convert_tariff: %s\n", e.what());
        return 1;
    }
    return 0;
}
