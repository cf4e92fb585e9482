// The explanatory notes window over small notes of its own: chapter and heading notes looked up from a
// code, the mandatory code, missing notes, whole-word marks that accumulate, and printing to the end.
#include "platform/report_support.h"
#include "platform/richtext/print_document.h"
#include "reference/frm_explicativ.h"
#include "reference/reference_support.h"
#include "support/recording_printer.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

namespace qo::test {
namespace {

using platform::forms::registry;
using reference::Frm_Explicativ;

class ExplanatoryNotes : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        note(2, "84", "{\\rtf1 Capitolul 84: {\\b Reactoare nucleare}, cazane, masini.}");
        note(4, "8471",
             "{\\rtf1 Grupa 8471: masini automate de prelucrare a datelor.\\par "
             "Masini si MASINI, nu masinile.}");
        note(2, "85", QVariant(QMetaType(QMetaType::QString)));
        window = registry().load<Frm_Explicativ>(QLatin1String(Frm_Explicativ::Name));
        ASSERT_NE(window, nullptr);
        registry().show(window);
    }

    void note(int digits, const char* code, const QVariant& rtf) {
        common().execute(
            QStringLiteral("INSERT INTO HS_Note_%1 (HS_Code, Note_Description) VALUES (?, ?)").arg(digits),
            {QLatin1String(code), rtf});
    }
    void ask(const QString& code, const char* button) {
        window->control<QLineEdit>(QStringLiteral("Txt_CodVamal"))->setText(code);
        window->control<QPushButton>(QLatin1String(button))->click();
    }
    void search(const QString& word) {
        window->control<QLineEdit>(QStringLiteral("Txt_Cautat"))->setText(word);
        window->control<QPushButton>(QStringLiteral("CmdCautare"))->click();
    }
    QTextEdit* text() const { return window->control<QTextEdit>(QStringLiteral("Explicativ_Text")); }
    QString shown() const { return text()->toPlainText(); }

    Frm_Explicativ* window = nullptr;
};

TEST_F(ExplanatoryNotes, CodeOpensItsChapterAndHeadingNotes) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarif Vamal  -  Note Explicative"));
    EXPECT_TRUE(shown().isEmpty()); // opening shows no note

    ask(QStringLiteral("8471"), "CmdOk_2");
    EXPECT_EQ(shown(), QStringLiteral("Capitolul 84: Reactoare nucleare, cazane, masini."));
    ask(QStringLiteral("8471"), "CmdOk_4");
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Grupa 8471: masini automate")));

    // A code of two digits: the chapter, but too short for a heading (nothing happens, no message).
    ask(QStringLiteral("84"), "CmdOk_2");
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Capitolul 84")));
    ask(QStringLiteral("84"), "CmdOk_4");
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Capitolul 84")));
    ask(QStringLiteral("8"), "CmdOk_2");
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Capitolul 84")));

    // The code's first digits are a value, never part of the statement.
    ask(QStringLiteral("8' OR '1'='1"), "CmdOk_2");
    EXPECT_EQ(shown(), QStringLiteral("NU EXISTA NOTE EXPLICATIVE"));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(ExplanatoryNotes, BlankCodeIsRefusedAndMissingNotesSaySo) {
    for (const char* button : {"CmdOk_2", "CmdOk_4"}) {
        SCOPED_TRACE(button);
        dialogs().clear();
        ask(QStringLiteral(" "), button);
        ask(QString(), button);
        ASSERT_EQ(dialogs().records().size(), 2);
        for (const auto& r : dialogs().records()) {
            EXPECT_EQ(r.line(), QStringLiteral("EROARE | Cod Vamal  -  Obligatoriu de completat !"));
            EXPECT_EQ(r.icon, platform::dialogs::Icon::Critical);
        }
    }
    ask(QStringLiteral("8471"), "CmdOk_2");
    ask(QStringLiteral("9999"), "CmdOk_4"); // replaces the note shown
    EXPECT_EQ(shown(), QStringLiteral("NU EXISTA NOTE EXPLICATIVE"));
    ask(QStringLiteral("8471"), "CmdOk_2");
    ask(QStringLiteral("0101"), "CmdOk_2");
    EXPECT_EQ(shown(), QStringLiteral("NU EXISTA NOTE EXPLICATIVE"));
    // A note row without a note shows an empty box.
    ask(QStringLiteral("85"), "CmdOk_2");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ExplanatoryNotes, SearchMarksWholeWordsInAnyCaseAndMarksAccumulate) {
    ask(QStringLiteral("8471"), "CmdOk_4");
    auto marks = [this] {
        QStringList out;
        const QColor blue(0, 0, 255);
        for (QTextBlock b = text()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == blue &&
                    it.fragment().charFormat().fontWeight() == QFont::Bold)
                    out << it.fragment().text();
        return out;
    };
    search(QStringLiteral("masini"));
    EXPECT_EQ(marks(), (QStringList{"masini", "Masini", "MASINI"}));
    EXPECT_EQ(text()->textCursor().selectedText(), QStringLiteral("MASINI")); // the last occurrence
    search(QStringLiteral("grupa"));
    EXPECT_EQ(marks(), (QStringList{"Grupa", "masini", "Masini", "MASINI"}));
    search(QString()); // an empty search marks nothing and keeps what is marked
    EXPECT_EQ(marks().size(), 4);
    // Showing the note again starts without marks.
    ask(QStringLiteral("8471"), "CmdOk_4");
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(ExplanatoryNotes, LongNotePrintsCompletely) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 1; i <= 80; ++i)
        rtf +=
            "Alineatul " + QByteArray::number(i) +
            " al notei explicative a grupei, cu destul text ca sa umple mai multe randuri pe pagina.\\par ";
    rtf += "Aici se termina nota grupei 8473.}";
    note(4, "8473", QString::fromLatin1(rtf));
    ask(QStringLiteral("84731000"), "CmdOk_4");

    // Printed as the button prints it: the printer dialog, then one-inch margins, every page.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("nota.pdf"));
    dialogs().replyPrinter(false);
    window->control<QPushButton>(QStringLiteral("CmdPrint"))->click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    dialogs().replyPrinter(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    window->control<QPushButton>(QStringLiteral("CmdPrint"))->click();
    QPrinter measure(QPrinter::HighResolution);
    measure.setOutputFormat(QPrinter::PdfFormat);
    const qsizetype pages =
        platform::richtext::paginate(*text()->document(), measure, QMargins(1440, 1440, 1440, 1440)).size();
    EXPECT_GT(pages, 2);
    EXPECT_EQ(pdfPageCount(pdf), pages);

    // What those pages hold: the note's last words close the last page.
    RecordingPrinter printer;
    ASSERT_TRUE(window->PrintRTF(printer, 1440, 1440, 1440, 1440));
    EXPECT_GT(printer.pages().size(), 2);
    EXPECT_TRUE(printer.pages().last().endsWith(QStringLiteral("Aici se termina nota grupei 8473.")));
    EXPECT_TRUE(printer.pages().join(QLatin1Char(' ')).contains(QStringLiteral("Alineatul 80 ")));
    EXPECT_TRUE(dialogs().failures().isEmpty());
}

} // namespace
} // namespace qo::test
