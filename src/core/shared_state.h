#pragma once

#include <QString>
#include <QtGlobal>

namespace qo::core {

// The program-wide variables that start-up and the settings readers fill and the windows read.
struct SharedState {
    // Login state (start-up, then server configuration and login).
    QString Server_Name;
    bool Use_Windows_Authentication = false;
    QString Common_Database_Name;
    QString Company_Database_Name;
    QString Login_User_Name;

    // Workstation facts read once at start-up.
    QString Browser_Path;
    bool Browser_Found = false;
    QString Pdf_Reader_Path;
    bool Pdf_Reader_Found = false;
    QString Computer_Name;
    bool Decimal_Comma_Locale = false;
    QString Windows_Version_Text;

    // Settings values in memory (the readers of the settings store).
    qint32 Even_Row_Back_Color = 0;
    qint32 Odd_Row_Back_Color = 0;
    qint32 Highlight_Row_Back_Color = 0;
    qint32 Highlight_Row_Fore_Color = 0;
    qint32 Menu_Color = 0;
    quint8 Decimals_Currency = 0;
    QString Default_Invoice_Series;
    QString Declaration_Save_Folder;
};

// The one instance of the program.
SharedState& shared();

// Puts every variable back to its initial value (tests, and a fresh start-up).
void resetShared();

} // namespace qo::core
