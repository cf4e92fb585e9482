/*
 * Drives one live grid from test code and turns what it reports into lines of text. The
 * constructor puts the grid in a window and hooks its events, and the handlers append to one
 * shared log that a test compares as a whole after sending keys or moving between cells. What the
 * handlers answer depends on plain members read when an event fires, so a test can change the
 * answers between two actions. Showing the window is a separate call, which lets a derived host
 * set columns and rows first.
 */
#pragma once

#include "platform/db/recordset.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

namespace qo::test {

// A log as one readable text, for comparisons whose failures show the whole sequence.
inline std::string joined(const QStringList& lines) {
    return lines.join(QStringLiteral(" | ")).toStdString();
}

// A bare window holding one grid, shown and focused, and a log of every grid event in order.
// Events named in `refuse` set their cancel flag; an Error's response is Continue unless `display`.
struct GridHost {
    QWidget window;
    // Deleted by the window as its Qt parent, so nothing here frees it.
    platform::grid::Grid* grid = nullptr;
    QStringList log;
    QSet<QString> refuse;
    bool logKeys = false;
    bool displayErrors = false;

    GridHost() {
        auto* layout = new QVBoxLayout(&window);
        grid = new platform::grid::Grid(&window);
        grid->setObjectName(QStringLiteral("GridContinut"));
        layout->addWidget(grid);
        window.resize(700, 400);
        hook();
    }

    // The window is activated before the grid takes the focus, because a widget has the keyboard
    // only in an active window. Processing the events afterwards lets showing and layout finish
    // before a test reads positions.
    void show() {
        window.show();
        window.activateWindow();
        grid->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    void hook() {
        auto& e = grid->events();
        // Only ever raises the flag; for a name not in the set the grid's own value stands. The
        // handlers that use this local copy it with [=, this], since they run long after hook()
        // has returned.
        auto cancelIf = [this](const QString& name, bool& cancel) {
            if (refuse.contains(name))
                cancel = true;
        };
        e.beforeColEdit = [=, this](int col, bool& cancel) {
            log << QStringLiteral("BeforeColEdit %1").arg(col);
            cancelIf(QStringLiteral("BeforeColEdit"), cancel);
        };
        e.beforeColUpdate = [=, this](int col, const QVariant& old, bool& cancel) {
            // A null is logged as the word Null to tell it from an empty text: "BeforeColUpdate 2
            // Null" against "BeforeColUpdate 2 " with nothing after the space.
            log << QStringLiteral("BeforeColUpdate %1 %2")
                       .arg(col)
                       .arg(old.isNull() ? QStringLiteral("Null") : old.toString());
            cancelIf(QStringLiteral("BeforeColUpdate"), cancel);
        };
        e.afterColUpdate = [this](int col) { log << QStringLiteral("AfterColUpdate %1").arg(col); };
        e.change = [this](int col) { log << QStringLiteral("Change %1").arg(col); };
        e.afterColEdit = [this](int col) { log << QStringLiteral("AfterColEdit %1").arg(col); };
        e.beforeUpdate = [=, this](bool& cancel) {
            log << QStringLiteral("BeforeUpdate");
            cancelIf(QStringLiteral("BeforeUpdate"), cancel);
        };
        e.afterUpdate = [this] { log << QStringLiteral("AfterUpdate"); };
        e.beforeInsert = [this] { log << QStringLiteral("BeforeInsert"); };
        e.afterInsert = [this] { log << QStringLiteral("AfterInsert"); };
        e.beforeDelete = [=, this](bool& cancel) {
            log << QStringLiteral("BeforeDelete");
            cancelIf(QStringLiteral("BeforeDelete"), cancel);
        };
        e.afterDelete = [this] { log << QStringLiteral("AfterDelete"); };
        e.rowColChange = [this](int row, int col) {
            log << QStringLiteral("RowColChange %1 %2").arg(row).arg(col);
        };
        e.buttonClick = [this](int col) { log << QStringLiteral("ButtonClick %1").arg(col); };
        e.keyDown = [this](int& key, int shift) {
            if (logKeys)
                log << QStringLiteral("KeyDown %1 %2").arg(key).arg(shift);
        };
        e.keyPress = [this](int& ascii) {
            if (logKeys)
                log << QStringLiteral("KeyPress %1").arg(ascii);
        };
        e.headClick = [this](int col) { log << QStringLiteral("HeadClick %1").arg(col); };
        e.dblClick = [this] { log << QStringLiteral("DblClick"); };
        e.error = [this](int code, const QString&, int& response) {
            log << QStringLiteral("Error %1").arg(code);
            response = displayErrors ? platform::grid::dataresponse::Display
                                     : platform::grid::dataresponse::Continue;
        };
    }

    // Where keys go: the cell editor while one is open, else the grid.
    QWidget* keyTarget() const {
        return grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(keyTarget(), k, m);
        QApplication::processEvents();
    }
    void type(const QString& text) {
        for (QChar c : text) {
            // The target is looked up for each character, since the first one may open an editor
            // that must receive the rest. Only Latin-1 text works here: toLatin1 gives 0 for other
            // characters.
            QTest::keyClick(keyTarget(), c.toLatin1());
        }
        QApplication::processEvents();
    }
    // Moves to a cell and forgets the events it raised.
    void at(int row, int col) {
        // Everything logged earlier goes too, not just the events of this move.
        grid->setCurrentCell(row, col);
        log.clear();
    }
    // Reads the display text, so numbers come back formatted, and a null reads the same as an
    // empty text.
    QString cell(int row, int col) const { return grid->model()->index(row, col).data().toString(); }
};

} // namespace qo::test
