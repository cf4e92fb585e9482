// The names of the viewer's exported files and of the e-mailed invoice.
#include "reports/report_file_names.h"

#include <gtest/gtest.h>

using namespace qo::reports;

TEST(ReportFileNames, CleaningReplacesAndRemovesInItsOrder) {
    const struct {
        const char* name;
        const char* cleaned;
    } cases[] = {
        {"123/15.03.2007", "123_15_03_2007"},
        {"FE-7/A/02.11.2021", "FE7_A_02_11_2021"},
        {"a.b,c!d@e%f$g/h\\i+j-k*l&m;n:o", "a_bcdefg_h_ijklmno"},
        {"Taxare: _05.01.2022", "Taxare _05_01_2022"}, // blanks stay
        {"", ""},
        {"..//", "____"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clean_File_Name(QString::fromUtf8(c.name)), QString::fromUtf8(c.cleaned)) << c.name;
}

TEST(ReportFileNames, ExportNameIsTheCaptionsDocumentOrTheTitleAndToday) {
    const QDate today(2008, 4, 5);
    const struct {
        const char* caption;
        const char* title;
        const char* base;
    } cases[] = {
        {"Factura export : 123 / 15.03.2007", "Factura export", "123/15.03.2007"},
        {"Factura : FE 7 / A", "Factura", "FE7/A"},                     // every blank goes
        {"Nota receptie", "Nota receptie", "Nota receptie_05.04.2008"}, // no colon: the title's blanks stay
        {"Taxare: ", "Taxare: ", "Taxare: _05.04.2008"},                // nothing after the colon
        {"Taxare:  ", "Taxare", "Taxare_05.04.2008"},                   // a single blank after it
        {"Taxare:", "Taxare", "Taxare_05.04.2008"},
        {"A:B", "A", "A_05.04.2008"}, // the document part starts two characters on: empty here
        {"A: B: C", "A", "B:C"},      // the first colon counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(Export_Base_Name(QString::fromUtf8(c.caption), QString::fromUtf8(c.title), today),
                  QString::fromUtf8(c.base))
            << c.caption;
}

TEST(ReportFileNames, MailNameKeepsBlanks) {
    EXPECT_EQ(Invoice_Mail_Base_Name(QStringLiteral("FE 7/A"), QStringLiteral("02.11.2021")),
              QStringLiteral("FE 7_A_02_11_2021"));
    EXPECT_EQ(Invoice_Mail_Base_Name(QString(), QString()), QStringLiteral("_"));
}
