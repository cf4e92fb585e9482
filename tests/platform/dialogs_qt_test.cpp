// The real dialogs, driven by key presses from a timer while they run.
#include "platform/dialogs/dialog_guard.h"
#include "platform/dialogs/qt_dialog_service.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace qo::platform::dialogs;

namespace {

// Runs `step` on the modal dialog once it is up (polling, so nothing hangs if it never comes).
void whenModal(std::function<void(QWidget*)> step, int triesLeft = 200) {
    // Must be called before the dialog is opened, because the opening call blocks and the timer
    // fires inside the dialog's own event loop. Each miss schedules another look 5 ms later, so
    // 200 retries cover about one second.
    QTimer::singleShot(5, qApp, [step = std::move(step), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            step(modal);
        else if (triesLeft > 0)
            whenModal(std::move(step), triesLeft - 1);
    });
}

QStringList buttonTexts(QWidget* box) {
    QStringList texts;
    for (QAbstractButton* b : box->findChildren<QPushButton*>())
        texts << b->text();
    // Sorted because the order of buttons in a box depends on the platform style.
    texts.sort();
    return texts;
}

} // namespace

TEST(DialogsQt, MessageBoxSpeaksRomanianAndEnterAnswersTheDefault) {
    QtDialogService service;
    QStringList seen;
    QString title, text;
    bool guardActive = false;
    // Capturing locals by reference is fine here: the step runs while message() is still blocking,
    // so they outlive it.
    whenModal([&](QWidget* box) {
        seen = buttonTexts(box);
        title = box->windowTitle();
        text = static_cast<QMessageBox*>(box)->text();
        // Read inside the step because the guard has to be active while the box is up.
        guardActive = DialogGuard::active();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The default button is counted from 1, so 2 among Yes, No and Cancel is No, and that is what
    // Enter answers. With no title given, the box carries the program name.
    const Answer a = service.message(
        Message{QStringLiteral("Linia 1\r\nLinia 2"), std::nullopt, Icon::Question, Buttons::YesNoCancel, 2});
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(seen, (QStringList{"Anulare", "Da", "Nu"}));
    EXPECT_EQ(title, QStringLiteral("Quorendo"));
    EXPECT_EQ(text, QStringLiteral("Linia 1\nLinia 2"));
    EXPECT_TRUE(guardActive);
}

TEST(DialogsQt, EscapeDeclinesExceptOnYesNo) {
    QtDialogService service;
    whenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(
        service.message(Message{QStringLiteral("x"), QStringLiteral("T"), Icon::None, Buttons::OkCancel, 1}),
        Answer::Cancel);

    // Yes/No: Esc does nothing, the box stays until a button is chosen.
    bool stillOpen = false;
    whenModal([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        // Recorded between the two keys: Esc must leave the box visible, and Enter then closes it
        // with the first button, Yes.
        stillOpen = box->isVisible();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(
        service.message(Message{QStringLiteral("y"), QStringLiteral("T"), Icon::None, Buttons::YesNo, 1}),
        Answer::Yes);
    EXPECT_TRUE(stillOpen);
}

TEST(DialogsQt, InputBoxReturnsTextOrNothing) {
    QtDialogService service;
    QStringList seen;
    whenModal([&](QWidget* dlg) {
        seen = buttonTexts(dlg);
        // Replaces the proposed text vechi, so the result shows that the edited text comes back
        // and not the default.
        static_cast<QInputDialog*>(dlg)->setTextValue(QStringLiteral("nou"));
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(service.input(QStringLiteral("Nume"), QStringLiteral("T"), QStringLiteral("vechi")),
              QStringLiteral("nou"));
    EXPECT_EQ(seen, (QStringList{"Anulare", "OK"}));

    whenModal([](QWidget* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    // Cancelling yields no value at all, which a caller can tell apart from an empty text that was
    // confirmed.
    EXPECT_EQ(service.input(QStringLiteral("Nume"), std::nullopt, QStringLiteral("vechi")), std::nullopt);
}

TEST(DialogsQt, FileDialogStartsInTheFolderOnTheChosenFilter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The extension is in capitals while the filter says *.xls, so the choice also crosses a
    // difference in case.
    QFile file(dir.filePath(QStringLiteral("Date.XLS")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QtDialogService service;
    QString filter, folder, accept, reject, title;
    whenModal([&](QWidget* w) {
        auto* dlg = static_cast<QFileDialog*>(w);
        filter = dlg->selectedNameFilter();
        folder = dlg->directory().absolutePath();
        accept = dlg->labelText(QFileDialog::Accept);
        reject = dlg->labelText(QFileDialog::Reject);
        title = dlg->windowTitle();
        dlg->selectFile(file.fileName());
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object
        // system.
        QMetaObject::invokeMethod(dlg, "accept");
    });
    // The filter string alternates label and pattern, and the index counts pairs from 1, so 2
    // selects Excel. The proposed file lipsa.xls does not exist; its path still decides the folder
    // the dialog starts in.
    const auto chosen = service.openFile(OpenFileRequest{QStringLiteral("Alegeti fisierul"),
                                                         QStringLiteral("Text|*.txt|Excel|*.xls|"), 2,
                                                         dir.filePath(QStringLiteral("lipsa.xls"))});
    EXPECT_EQ(chosen, file.fileName());
    EXPECT_EQ(filter, QStringLiteral("Excel")); // the patterns are not shown
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(accept, QStringLiteral("Deschidere"));
    EXPECT_EQ(reject, QStringLiteral("Anulare"));
    EXPECT_EQ(title, QStringLiteral("Alegeti fisierul"));

    // Even a request with nothing filled in must open a dialog, and rejecting it gives no file
    // name.
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(service.openFile(OpenFileRequest{}), std::nullopt);
}

TEST(DialogsQt, ColourDialogWorksInOleColours) {
    QtDialogService service;
    QColor initial;
    whenModal([&](QWidget* w) {
        auto* dlg = static_cast<QColorDialog*>(w);
        initial = dlg->currentColor();
        dlg->setCurrentColor(QColor(0, 0, 255));
        dlg->accept();
    });
    // These colours keep red in the lowest byte and blue in the highest. 0xC0FFFF therefore has
    // blue 192, green 255 and red 255, and the pure blue chosen in the dialog returns as 0xFF0000.
    EXPECT_EQ(service.chooseColor(0xC0FFFF), 0xFF0000u); // pale yellow in, blue out
    EXPECT_EQ(initial, QColor(255, 255, 192));
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // Cancelling gives no colour, which must stay distinct from 0, a valid answer meaning black.
    EXPECT_EQ(service.chooseColor(0), std::nullopt);
}
