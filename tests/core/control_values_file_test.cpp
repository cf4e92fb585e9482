// The remembered control values: the name=value line form, written whole and read back by name.
#include "core/control_values_file.h"
#include "support/fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

using namespace qo::core;

namespace {

// A window with the kinds of control a remembered-values file holds, plus a button it must not touch.
struct Window {
    // Declared first because members are initialised in order: each add() below passes &root as
    // parent, so root must already exist. It also owns the controls and deletes them when the
    // window goes.
    QWidget root;
    QLineEdit* procTva = add<QLineEdit>("TXT_ProcTVA");
    QLineEdit* suma = add<QLineEdit>("TXT_Suma_3");
    QLineEdit* curs = add<QLineEdit>("TXT_Curs");
    QLineEdit* loc = add<QLineEdit>("TXT_CondLivrareLoc");
    QPlainTextEdit* note = add<QPlainTextEdit>("TXT_Observatii");
    QComboBox* moneda = add<QComboBox>("Combo_Moneda");
    QCheckBox* check = add<QCheckBox>("Check_TVA");
    QPushButton* button = add<QPushButton>("Cmd_Save");

    // The combo has no items, so it must be editable to hold a text such as "USD"; a fixed list
    // would have nothing to select. The button gets a known text to compare against later.
    Window() {
        moneda->setEditable(true);
        button->setText(QStringLiteral("Salveaza"));
    }
    // The object name is the key a line of the file is matched by, so it is set as the control is
    // created. The returned pointer is not to be deleted: root owns it.
    template <class T> T* add(const char* name) {
        auto* w = new T(&root);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    // The button is left out on purpose. The order here is also the order of the lines in a
    // written file, which the write test compares byte for byte.
    QList<QWidget*> remembered() const { return {procTva, suma, curs, loc, note, moneda, check}; }
};

class ControlValuesFile : public qo::test::Fixture {
protected:
    QString path(const QString& name = QStringLiteral("Frm_Test.txt")) const {
        return programFolder() + QLatin1Char('/') + name;
    }
    // Returns void because ASSERT_TRUE needs it; a failed open ends this helper only, not the test
    // that called it. The file is opened without text mode, so CR, LF and code-page bytes land
    // exactly as given, and it is closed on return, before a test reads it.
    void writeBytes(const QString& file, const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty one, so a comparison
    // with expected content fails in both cases.
    static QByteArray readBytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Only the first "=" separates, so "TXT_CondLivrareLoc=Poarta=2" keeps "Poarta=2" as its value.
// Spaces on either side of it belong to the name and the value and are not trimmed. An empty value
// is accepted, an empty name is not.
TEST(ControlLine, NameIsBeforeTheFirstEqualsAndTheValueIsTheRest) {
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        const char* value;
    } cases[] = {
        {"TXT_ProcTVA=9", true, "TXT_ProcTVA", "9"},
        {"TXT_CondLivrareLoc=Poarta=2", true, "TXT_CondLivrareLoc", "Poarta=2"},
        {"TXT_Gol=", true, "TXT_Gol", ""},
        {"TXT_Spatii = a ", true, "TXT_Spatii ", " a "},
        {"fara egal", false, "", ""},
        {"=valoare", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        QString name, value;
        EXPECT_EQ(Split_Control_Line(QString::fromUtf8(c.line), name, value), c.ok) << c.line;
        // The outputs are compared for accepted lines only; what a refused line leaves in them is
        // not fixed by this test.
        if (c.ok) {
            EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.line;
            EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.line;
        }
    }
}

// Six of the twelve lines count: TXT_ProcTVA, txt_suma_3, combo_moneda, TXT_CondLivrareLoc,
// TXT_Observatii and Check_TVA. The skipped name, the unknown name, the button and the three lines
// without a usable name are passed over without stopping the read.
TEST_F(ControlValuesFile, ReadingSetsNamedControlsAndPassesOverWhatItCannotUse) {
    writeBytes(path(), "TXT_ProcTVA=9\r\n"
                       "txt_suma_3=12\r\n"
                       "TXT_Curs=5,1\r\n"
                       "combo_moneda=USD\r\n"
                       "TXT_CondLivrareLoc=Poarta=2\r\n"
                       "TXT_Nimic=x\r\n"
                       "a line without an equals sign\r\n"
                       "=no name\r\n"
                       "\r\n"
                       "Cmd_Save=Renamed\n" // LF alone is a line end too
                       "TXT_Observatii=unu|doi\r\n"
                       "Check_TVA=\r\n");
    Window w;
    w.curs->setText(QStringLiteral("4,97"));
    ControlValuesRules rules;
    rules.readBarsAsBreaks = true;
    // Differs from the unchecked state a new box starts in, so the final check proves that the
    // blank value was applied.
    rules.blankCheckState = 1;
    // Written in lower case while the file says "TXT_Curs": skipped names match without regard to
    // case, as control names do.
    rules.skipped = {QStringLiteral("txt_curs")};

    EXPECT_EQ(Read_Control_Values(path(), &w.root, rules), 6);

    EXPECT_EQ(w.procTva->text(), QStringLiteral("9"));
    EXPECT_EQ(w.suma->text(), QStringLiteral("12"));
    EXPECT_EQ(w.curs->text(), QStringLiteral("4,97")) << "a skipped name keeps the control as it was";
    EXPECT_EQ(w.moneda->currentText(), QStringLiteral("USD"));
    EXPECT_EQ(w.loc->text(), QStringLiteral("Poarta=2"));
    EXPECT_EQ(w.button->text(), QStringLiteral("Salveaza")) << "only text boxes, combos and check boxes";
    EXPECT_EQ(w.note->toPlainText(), QStringLiteral("unu\ndoi"));
    EXPECT_EQ(w.check->checkState(), Qt::Checked) << "a blank check-box value takes the window's default";
}

// For "0" and "1" the blank default is set to the opposite state, so the expected result can only
// come from the value itself. Text that is no number, and numbers outside 0 to 2, leave the box as
// it was.
TEST_F(ControlValuesFile, CheckBoxTakesOnlyItsThreeStates) {
    struct Case {
        const char* value;
        int blank;
        Qt::CheckState expected;
    } cases[] = {
        {"0", 1, Qt::Unchecked},        {"1", 0, Qt::Checked},
        {"2", 0, Qt::PartiallyChecked}, {"", 0, Qt::Unchecked},
        {"", 1, Qt::Checked},           {"x", 0, Qt::PartiallyChecked},
        {"3", 0, Qt::PartiallyChecked}, {"-1", 0, Qt::PartiallyChecked},
    };
    for (const Case& c : cases) {
        writeBytes(path(), QByteArray("Check_TVA=") + c.value + "\r\n");
        Window w;
        w.check->setTristate(true);
        w.check->setCheckState(Qt::PartiallyChecked); // the state before reading: what a refused value keeps
        ControlValuesRules rules;
        rules.blankCheckState = c.blank;
        Read_Control_Values(path(), &w.root, rules);
        EXPECT_EQ(w.check->checkState(), c.expected) << "value '" << c.value << "' blank " << c.blank;
    }
}

// The default rules leave "|" alone in both the multi-line and the single-line box; turning it
// into a break has to be asked for.
TEST_F(ControlValuesFile, BarsComeBackAsBarsUnlessTheWindowTurnsThemIntoBreaks) {
    writeBytes(path(), "TXT_Observatii=a|b\r\nTXT_CondLivrareLoc=x|y\r\n");
    Window w;
    Read_Control_Values(path(), &w.root); // a window that keeps no line breaks
    EXPECT_EQ(w.note->toPlainText(), QStringLiteral("a|b"));
    EXPECT_EQ(w.loc->text(), QStringLiteral("x|y"));
}

// The literal is split after \xDE because a hex escape takes every hex digit that follows, and the
// "a" of "ar" would be read as part of it.
TEST_F(ControlValuesFile, NotUtf8IsReadAsTheWindowsCodePage) {
    // "Ţară" and "Braşov" in Windows-1250.
    writeBytes(path(), "TXT_CondLivrareLoc=\xDE"
                       "ar\xE3\r\nTXT_Observatii=Bra\xBAov\r\n");
    Window w;
    EXPECT_EQ(Read_Control_Values(path(), &w.root), 2);
    EXPECT_EQ(w.loc->text(), QStringLiteral(u"Ţară"));
    EXPECT_EQ(w.note->toPlainText(), QStringLiteral(u"Braşov"));
}

// A file another program saved with CR line ends and one Windows-1250 line among UTF-8 ones: each
// line keeps its own value and its own encoding.
TEST_F(ControlValuesFile, CrLineEndsAndOneCodePageLineAmongUtf8) {
    // \xC8\x98 is the UTF-8 form of "Ș", while a lone \xBA before "o" is not valid UTF-8. Decoding
    // the file as a whole would spoil one of the two names, so the encoding has to be chosen line
    // by line.
    writeBytes(path(), "TXT_CondLivrareLoc=\xC8\x98tefan\rTXT_Observatii=Bra\xBAov\rTXT_Curs=4,975\r");
    Window w;
    EXPECT_EQ(Read_Control_Values(path(), &w.root), 3);
    EXPECT_EQ(w.loc->text(), QStringLiteral(u"Ștefan"));
    EXPECT_EQ(w.note->toPlainText(), QStringLiteral(u"Braşov"));
    EXPECT_EQ(w.curs->text(), QStringLiteral("4,975"));

    // Rewritten and read again, nothing stale is left to win.
    ASSERT_TRUE(Write_Control_Values(path(), w.remembered()));
    // A fresh window, so the values can only come from the rewritten file and not from what the
    // first one still holds.
    Window again;
    Read_Control_Values(path(), &again.root);
    EXPECT_EQ(again.loc->text(), QStringLiteral(u"Ștefan"));
    EXPECT_EQ(again.curs->text(), QStringLiteral("4,975"));
}

TEST_F(ControlValuesFile, MissingFileOrWindowChangesNothing) {
    Window w;
    w.procTva->setText(QStringLiteral("19"));
    EXPECT_EQ(Read_Control_Values(path(QStringLiteral("nowhere/Frm_Test.txt")), &w.root), 0);
    EXPECT_EQ(Read_Control_Values(programFolder(), &w.root), 0) << "a folder in place of the file";
    EXPECT_EQ(w.procTva->text(), QStringLiteral("19"));
    writeBytes(path(), "TXT_ProcTVA=9\r\n");
    // The file is now present and valid, so the 0 is due to the null window alone.
    EXPECT_EQ(Read_Control_Values(path(), nullptr), 0);
}

// Controls that were never filled still get a line, such as "TXT_Suma_3=", and the check box is
// written as its state number, 2 for partially checked.
TEST_F(ControlValuesFile, WritesEveryControlInOrderAsUtf8LinesEndedByCrLf) {
    Window w;
    w.procTva->setText(QStringLiteral("19"));
    w.loc->setText(QStringLiteral(u"Poartă=2"));
    w.note->setPlainText(QStringLiteral("unu\ndoi|trei"));
    w.moneda->setEditText(QStringLiteral("EUR"));
    w.check->setTristate(true);
    w.check->setCheckState(Qt::PartiallyChecked);
    ControlValuesRules rules;
    rules.writeBreaksAsBars = true;

    ASSERT_TRUE(Write_Control_Values(path(), w.remembered(), rules));
    EXPECT_EQ(readBytes(path()),
              QStringLiteral(u"TXT_ProcTVA=19\r\nTXT_Suma_3=\r\nTXT_Curs=\r\n"
                             u"TXT_CondLivrareLoc=Poartă=2\r\nTXT_Observatii=unu|doi|trei\r\n"
                             u"Combo_Moneda=EUR\r\nCheck_TVA=2\r\n")
                  .toUtf8());

    // Read back by the same window's rules: every "|" is a line break, the typed one included.
    Window back;
    rules.readBarsAsBreaks = true;
    // All seven lines count, the two with empty values included: an empty value is set like
    // another one.
    EXPECT_EQ(Read_Control_Values(path(), &back.root, rules), 7);
    EXPECT_EQ(back.loc->text(), QStringLiteral(u"Poartă=2"));
    EXPECT_EQ(back.note->toPlainText(), QStringLiteral("unu\ndoi\ntrei"));
    EXPECT_EQ(back.moneda->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(back.check->checkState(), Qt::PartiallyChecked);
}

// Only the controls passed in survive a write. TXT_Vechi has no control in the list, so its line
// is gone rather than carried over from the old file.
TEST_F(ControlValuesFile, WritingReplacesTheWholeFile) {
    writeBytes(path(), "TXT_Vechi=1\r\nTXT_ProcTVA=24\r\n");
    Window w;
    w.procTva->setText(QStringLiteral("9"));
    ASSERT_TRUE(Write_Control_Values(path(), {w.procTva}));
    EXPECT_EQ(readBytes(path()), QByteArray("TXT_ProcTVA=9\r\n"));
}

// A missing folder is not created for the file: the write reports false and leaves nothing behind.
TEST_F(ControlValuesFile, AFailedWriteLeavesNoFileOrTheOldOneWhole) {
    Window w;
    w.procTva->setText(QStringLiteral("9"));
    const QString missingFolder = path(QStringLiteral("System/Default/Frm_INTRARI.txt"));
    EXPECT_FALSE(Write_Control_Values(missingFolder, w.remembered()));
    EXPECT_FALSE(QFile::exists(missingFolder));

    // A name so long that no temporary file can be made beside it: the write fails before the
    // good file is touched.
    const QString good = path(QString(250, QLatin1Char('f')));
    writeBytes(good, "TXT_ProcTVA=24\r\n");
    EXPECT_FALSE(Write_Control_Values(good, w.remembered()));
    EXPECT_EQ(readBytes(good), QByteArray("TXT_ProcTVA=24\r\n"));
}

} // namespace
