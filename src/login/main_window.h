#pragma once

#include "platform/forms/form.h"

#include <QRect>
#include <QString>
#include <optional>

class QLabel;
class QMenuBar;

namespace qo::login {

// Layout of the main window for a work area (twips): the picture's size, the separator's ends and the
// tops of the three status labels. A value outside 16 bits is missing (that step of the layout fails).
struct MainLayout {
    std::optional<int> imageWidth, imageHeight;
    std::optional<int> lineRight, lineY;
    int label1Top = 0, label2Top = 0, label3Top = 0;
};
MainLayout mainLayout(int workAreaHeight, int workAreaWidth);

// The background picture for the screen: Background_1.bmp when Extra_Height is 0, else Background_2.bmp,
// under the program folder's System/Imagini.
QString backgroundPicturePath(int extraHeight);

// "Quorendo   versiunea  <version>  --  <company>".
QString mainWindowCaption(const QString& versionDigits, const QString& companyName);

// The program's main window: the menu bar through which every working window is reached, a picture
// chosen by the size of the screen, the title, and in the footer the server, company and user.
// Closing it (or "Iesire") closes every other window first; when one refuses, the program goes on.
class Frm_Meniu_Principal : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Meniu_Principal";

    Frm_Meniu_Principal();

    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

    QMenuBar* menuBar() const { return menuBar_; }
    // Applies Menu_Color to the menu bar and its menus.
    void applyMenuColor();
    void refreshCaption();
    // Runs the command of a menu item (what a click on it does).
    void runCommand(const QString& control);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeStatusLabels();

    QMenuBar* menuBar_;
    QWidget* body_;
    QLabel* image2_;
    QLabel* label4_;
    QWidget* line1_;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
};

} // namespace qo::login
