#pragma once

#include "platform/settings/store.h"

#include <QString>
#include <QStringView>

// Every workstation setting the program keeps, declared once with its key, name and type.
namespace qo::core::settings_catalog {

// The root every setting lives under.
inline constexpr QStringView RootName = u"HKEY_LOCAL_MACHINE";

// Key paths below the root.
namespace keys {
inline constexpr QStringView Product = u"Software\\TARVENT\\Quorendo";
inline constexpr QStringView Mssql = u"Software\\TARVENT\\Quorendo\\Setari\\MSSQL";
inline constexpr QStringView Colors = u"Software\\TARVENT\\Quorendo\\Setari\\Culori";
inline constexpr QStringView Decimals = u"Software\\TARVENT\\Quorendo\\Setari\\Zecimale";
inline constexpr QStringView Misc = u"Software\\TARVENT\\Quorendo\\Setari\\Diverse";
// The vendor's record, shown in the footer of printed reports.
inline constexpr QStringView Vendor = u"Software\\TARVENT\\QO";
// Kept by other programs of the workstation.
inline constexpr QStringView SqlServerVersion =
    u"SOFTWARE\\Microsoft\\MSSQLServer\\MSSQLServer\\CurrentVersion";
inline constexpr QStringView CustomsProgramMssql = u"SOFTWARE\\TARVENT\\Brendalo\\Setari\\MSSQL";
} // namespace keys

constexpr int Text = platform::settings::types::Text;
constexpr int Number = platform::settings::types::Dword;

// One value of the store.
struct Setting {
    QStringView key;
    QStringView name;
    int type;

    QString keyPath() const { return key.toString(); }
    QString valueName() const { return name.toString(); }
};

// Product key.
inline constexpr Setting AppPath{keys::Product, u"AppPath", Text};
inline constexpr Setting UserName{keys::Product, u"UserName", Text};

// Server connection.
inline constexpr Setting ServerName{keys::Mssql, u"ServerName", Text};
inline constexpr Setting DataBaseName{keys::Mssql, u"DataBaseName", Text};
inline constexpr Setting WinNTSecurity{keys::Mssql, u"WinNTSecurity", Text};

// Grid and menu colours (0x00BBGGRR).
inline constexpr Setting EvenRowStyle_BackColor{keys::Colors, u"EvenRowStyle_BackColor", Number};
inline constexpr Setting OddRowStyle_BackColor{keys::Colors, u"OddRowStyle_BackColor", Number};
inline constexpr Setting HighlightRowStyle_BackColor{keys::Colors, u"HighlightRowStyle_BackColor", Number};
inline constexpr Setting HighlightRowStyle_ForeColor{keys::Colors, u"HighlightRowStyle_ForeColor", Number};
inline constexpr Setting Meniu_Color{keys::Colors, u"Meniu_Color", Number};

// Decimal places, kept as texts.
inline constexpr Setting UseFormat{keys::Decimals, u"UseFormat", Text};
inline constexpr Setting ZecRotCalcule{keys::Decimals, u"ZecRotCalcule", Text};
inline constexpr Setting ZecRotLEI{keys::Decimals, u"ZecRotLEI", Text};
inline constexpr Setting ZecRotValuta{keys::Decimals, u"ZecRotValuta", Text};
inline constexpr Setting NrZecTaxare{keys::Decimals, u"NrZecTaxare", Text};

// Miscellaneous.
inline constexpr Setting ReportDefinitionPath{keys::Misc, u"ReportDefinitionPath", Text};
inline constexpr Setting DirectorSalvare{keys::Misc, u"DirectorSalvare", Text};
inline constexpr Setting SerieFactura{keys::Misc, u"SerieFactura", Text};
inline constexpr Setting Nume_1{keys::Misc, u"Nume_1", Text};
inline constexpr Setting Nume_2{keys::Misc, u"Nume_2", Text};
inline constexpr Setting Functie_1{keys::Misc, u"Functie_1", Text};
inline constexpr Setting Functie_2{keys::Misc, u"Functie_2", Text};
// The signature block closing an e-mailed invoice; no window edits it.
inline constexpr Setting Email_Signature{keys::Misc, u"Email_Signature", Text};

// The vendor's name and telephone number.
inline constexpr Setting NumeFirma{keys::Vendor, u"NumeFirma", Text};
inline constexpr Setting Telefon{keys::Vendor, u"Telefon", Text};

// Values other programs keep.
inline constexpr Setting SqlServerCurrentVersion{keys::SqlServerVersion, u"CurrentVersion", Text};
inline constexpr Setting CustomsProgramServerName{keys::CustomsProgramMssql, u"ServerName", Text};

} // namespace qo::core::settings_catalog
