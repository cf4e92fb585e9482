// Export of a recordset to a new workbook and the e-mail with an attachment.
#include "core/excel_export.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/system/fakes.h"
#include "support/fixture.h"

#include "platform/db/recordset.h"
#include "platform/recordset_rows.h"
#include "platform/xlsx_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qo;
using namespace qo::test;
using qo::core::Export_To_Excel;
using qo::core::Send_Email;
namespace sys = qo::platform::system;

namespace {

class ExcelExport : public Fixture {
protected:
    // The cast holds only while the services contain the recording opener, and the pointer is
    // dereferenced at each call, so this must not be called while a test has the opener reset.
    sys::RecordingOpener& opener() {
        return static_cast<sys::RecordingOpener&>(*platform::services().opener);
    }

    // The first-column values of the rows under the header of the last workbook opened.
    QList<int> exportedIds() {
        const auto cells = readSheet(opener().opened.last());
        QList<int> ids;
        // Row 1 is the header, so the values start at A2. The first missing cell in column A ends
        // the list; a gap there would hide the rows below it.
        for (int r = 2; cells.contains(QStringLiteral("A%1").arg(r)); ++r)
            ids << cells[QStringLiteral("A%1").arg(r)].text.toInt();
        return ids;
    }

    // An export leaves its workbook on disk, so the files are removed here. This comes before the
    // base TearDown because the list of files is reached through the services.
    void TearDown() override {
        for (const QString& f : opener().opened)
            QFile::remove(f);
        Fixture::TearDown();
    }
};

} // namespace

// The copy has its own position: the grid's recordset stands on row 4, yet all five rows are
// exported and the grid's position is still 4 afterwards.
TEST_F(ExcelExport, CloneOfTheCallersRecordsetIsExportedAndReleased) {
    auto grid = fiveRows();
    grid->setAbsolutePosition(4);
    std::shared_ptr<Recordset> copy = grid->clone();
    Export_To_Excel(copy);

    EXPECT_FALSE(copy); // the caller's reference to the copy is cleared
    EXPECT_EQ(grid->absolutePosition(), 4);
    ASSERT_EQ(opener().opened.size(), 1);
    EXPECT_TRUE(opener().opened[0].endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(exportedIds(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(dialogs().records().isEmpty());

    // A second export opens a second workbook; the first stays where it is.
    copy = grid->clone();
    copy->setAbsolutePosition(3); // from the current row on
    Export_To_Excel(copy);
    ASSERT_EQ(opener().opened.size(), 2);
    EXPECT_NE(opener().opened[0], opener().opened[1]);
    EXPECT_TRUE(QFile::exists(opener().opened[0]));
    EXPECT_EQ(exportedIds(), (QList<int>{3, 4, 5}));
}

// A recordset without rows is no error: the workbook is still made and opened, with the field
// names in A1 and B1 and no other cell.
TEST_F(ExcelExport, EmptyRecordsetGivesTheHeaderOnly) {
    RecordsetBuilder b({fieldOf("Cod", ado::VarChar, 20), fieldOf("Denumire", ado::VarChar, 50)});
    std::shared_ptr<Recordset> rs = b.finish();
    Export_To_Excel(rs);
    EXPECT_FALSE(rs);
    ASSERT_EQ(opener().opened.size(), 1);
    const auto cells = readSheet(opener().opened[0]);
    EXPECT_EQ(cells.keys(), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));
}

// A missing opener and one that refuses the file give the same 429 message. Each case must show
// exactly one box.
TEST_F(ExcelExport, FailuresAreShownAndTheRecordsetStays) {
    struct Case {
        const char* what;
        bool noOpener;
        bool openerRefuses;
        bool noRecordset;
        const char* text;
    };
    const Case cases[] = {
        {"no spreadsheet program", true, false, false, "429\r\nActiveX component can't create object"},
        {"the program refuses the file", false, true, false, "429\r\nActiveX component can't create object"},
        {"no recordset", false, false, true, "91\r\nObject variable or With block variable not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        auto keep = platform::services().opener;
        // Set before the opener may be reset below, since opener() needs it in place. The pointer
        // kept above holds the object alive meanwhile.
        opener().result = !c.openerRefuses;
        if (c.noOpener)
            platform::services().opener.reset();
        std::shared_ptr<Recordset> rs = c.noRecordset ? nullptr : fiveRows();
        Export_To_Excel(rs);
        // The opener goes back before its result is restored, again because opener() reads it from
        // the services. Both are shared with the next case, which would otherwise inherit this
        // failure.
        platform::services().opener = keep;
        opener().result = true;

        // The caller's reference is cleared only by an export that succeeded; after a failure the
        // recordset is still there. In the last case it was null from the start.
        EXPECT_EQ(bool(rs), !c.noRecordset);
        ASSERT_EQ(dialogs().records().size(), 1);
        const auto& box = dialogs().records().front();
        EXPECT_EQ(box.text, QString::fromLatin1(c.text));
        EXPECT_EQ(box.title, QStringLiteral("EROARE"));
        EXPECT_EQ(box.icon, platform::dialogs::Icon::Critical);
    }
}

TEST_F(ExcelExport, SendEmail) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Factura_12.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    // Closed before the cases run, so the attachment is complete on disk.
    f.close();
    const QString failure = QStringLiteral("Default Outlook not found | Nu pot sa deschid clientul de email");

    struct Case {
        const char* what;
        bool composer;
        QString attachment;
        // A missing attachment still reaches the mail program once and then reports the failure,
        // whereas without a mail program the count stays 0 under the same message.
        int mails; // calls that reached the mail program
        QStringList messages;
    };
    const Case cases[] = {
        {"composed", true, pdf, 1, {}},
        {"missing attachment", true, dir.filePath(QStringLiteral("lipsa.pdf")), 1, {failure}},
        {"no mail program", false, pdf, 0, {failure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        auto keep = platform::services().mail;
        // Bound to the object that keep holds, not to the services' pointer, so the recorded mails
        // can still be read after that pointer is reset.
        auto& mail = static_cast<sys::RecordingMailComposer&>(*keep);
        mail.mails.clear();
        if (!c.composer)
            platform::services().mail.reset();
        Send_Email(QStringLiteral("Factura 12"), QStringLiteral("client@example.com"),
                   QStringLiteral("Buna ziua"), c.attachment);
        platform::services().mail = keep;

        EXPECT_EQ(dialogs().lines(), c.messages);
        ASSERT_EQ(mail.mails.size(), c.mails);
        // Only the successful case has its mail's content compared; for a failed one the count and
        // the message are enough.
        if (c.messages.isEmpty()) {
            EXPECT_EQ(mail.mails[0].subject, QStringLiteral("Factura 12"));
            EXPECT_EQ(mail.mails[0].to, QStringLiteral("client@example.com"));
            EXPECT_EQ(mail.mails[0].body, QStringLiteral("Buna ziua"));
            EXPECT_EQ(mail.mails[0].attachmentPath, pdf);
        }
    }
}
