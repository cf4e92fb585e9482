#pragma once

#include "platform/db/descriptor.h"
#include "platform/db/sql_filter.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <array>
#include <memory>

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::grid {
class Grid;
}

namespace qo::core {

// How a list's rows were opened, and how a search over the list opens its result: rows that can be
// edited and written back, or read-only rows.
enum class RecordsetAccess { ReadOnly, Updatable };

// The program-wide variables that start-up and the settings readers fill and the windows read.
struct SharedState {
    // Login state (start-up, then server configuration and login).
    QString Server_Name;
    bool Use_Windows_Authentication = false;
    QString Common_Database_Name;
    QString Company_Database_Name;
    QString Login_User_Name;

    // The two login connections: open from the login until the user logs in again or exits.
    std::shared_ptr<qo::platform::db::Connection> Common_Connection;
    std::shared_ptr<qo::platform::db::Connection> Company_Connection;
    // What the two connections open: server, database and credentials. They stand for the connection
    // strings of the login (the common one also for its shaped form); the password never leaves them.
    qo::platform::db::ConnectionDescriptor Common_Connection_Descriptor;
    qo::platform::db::ConnectionDescriptor Company_Connection_Descriptor;

    // The current company record, copied from Firme at login.
    QString Company_Fiscal_Code;
    QString Company_Name;
    QString Company_Address;
    QString Company_Town;
    QString Company_County;
    QString Company_Postcode;
    QString Company_Country;
    QString Company_Phone;
    QString Company_Fax;
    QString Company_Bank;
    QString Company_Bank_Account;
    QString Company_Trade_Register_No;
    QString Company_Intrastat_Person;
    QString Company_Person_Function;
    QString Company_Email;
    int Company_Declares_Statistical_Value = 0;

    // Workstation facts read once at start-up.
    QString Browser_Path;
    bool Browser_Found = false;
    QString Pdf_Reader_Path;
    bool Pdf_Reader_Found = false;
    QString Computer_Name;
    bool Decimal_Comma_Locale = false;
    QString Windows_Version_Text;
    // The vendor's record (Software\TARVENT\QO): the footer line of printed reports and print-outs.
    QString Vendor_Name;
    QString Vendor_Phone;

    // Settings values in memory (the readers of the settings store).
    qint32 Even_Row_Back_Color = 0;
    qint32 Odd_Row_Back_Color = 0;
    qint32 Highlight_Row_Back_Color = 0;
    qint32 Highlight_Row_Fore_Color = 0;
    qint32 Menu_Color = 0;
    quint8 Decimals_Currency = 0;
    QString Default_Invoice_Series;
    QString Declaration_Save_Folder;

    // The characters typed so far in the typing search of a list grid.
    QString Incremental_Search_Text;

    // Screen metrics set by the login: the work area in twips and what it has beyond 12000 x 9000.
    qint32 Work_Area_Height = 0;
    qint32 Work_Area_Width = 0;
    qint32 Extra_Height = 0;
    qint32 Extra_Width = 0;

    // Requests the main menu writes before it loads a window, read by that window when it loads.
    int Nomenclature_Kind = 0;        // the nomenclature the nomenclature editor edits
    bool Company_Create_Mode = false; // the company window creates (true) or edits the current company
    QString List_Sql;                 // the query of the reference-table list
    QString Tariff_Sql;               // the query of the tariff level shown
    QVariantList Tariff_Params;       // the values of its "?" placeholders (a drill-down's parent code)
    bool Tariff_Has_Notes = false;    // the level's last column holds notes
    int Tariff_Column_Count = 0;
    int Tariff_Level = 0; // 1, 2, 4, 6 or 8
    // The import structures a window of the import side offers (a destination, or one structure by
    // name); empty for all.
    qo::platform::db::SqlFilter Import_Model_Filter;
    int Document_Mode = 0; // 0 view, 1 modify, 2 add
    // The rows of the source file last read by the reading window, every column in the source's order;
    // replaced at every read, closed when that window unloads. The buffered imports walk it.
    std::shared_ptr<qo::platform::db::Recordset> Import_Buffer;

    // The register query and the document filter. A register opens Register_Sql (a SELECT without
    // WHERE or ORDER BY), then Period_Filter, then " ORDER BY " and Register_Order; the filters are
    // structured and run with their values bound.
    QString Register_Sql;
    QString Register_Order;
    qo::platform::db::SqlFilter Period_Filter; // one month of the period views; empty for all
    // The purchase document a document window opens (its key), written by its opener before it loads.
    qo::platform::db::SqlFilter Purchase_Document_Filter;
    // The export invoice an export invoice window opens (its key), written by its opener before it loads.
    qo::platform::db::SqlFilter Export_Document_Filter;
    qo::platform::db::SqlFilter Export_Line_Filter; // one export line: invoice key and Pozitia
    // The declaration month the declaration editor opens (TIP, Cod_Fiscal, Anul, Luna), written by its
    // opener before it loads; emptied when the editor closes.
    qo::platform::db::SqlFilter Intrastat_Filter;
    QString New_Invoice_Number; // the number a new export invoice takes, from the chosen series
    QString Invoice_Model_Name; // the invoice model a new export invoice is filled from ("" for none)

    // The look-up request: what a grid asks of the silent look-up and of the pick list, written by the
    // caller before each call. The statement's values are bound (Lookup_Params), never spliced in.
    QString Lookup_Sql;                             // a complete SELECT; its first row is the match
    QVariantList Lookup_Params;                     // the values of its "?" placeholders, in order
    bool Lookup_On_Company_Db = false;              // true: Company_Connection, false: Common_Connection
    QString Lookup_Start_Text;                      // the text typed into the cell
    QPointer<qo::platform::grid::Grid> Lookup_Grid; // the caller's grid; values go into its current row
    quint8 Lookup_Pair_Count = 0;                   // pairs in use, 1 to 8
    // Pair k (1 to 8) at index k - 1: the grid column that receives a value, and the statement field (the
    // pick list: its grid column) the value comes from; both counted from 0.
    std::array<qint32, 8> Lookup_Target_Columns{};
    std::array<qint32, 8> Lookup_Source_Columns{};
    bool Lookup_Value_Changed = false; // replace the dependent cells (true) or fill only the empty ones
    QString Lookup_Result_Message;     // "VALOARE GASITA: ..." or "VALOARE NEGASITA : ..."

    // The report request: what a report chooser writes before it opens the report viewer, which reads it
    // while it loads. Element n of Report_Parameters goes to input n + 1 of the report's data procedure.
    qint32 Report_Id = 0;
    QVariantList Report_Parameters;
    QString Report_Mode; // "0" shows report Report_Id

    // The search request: the list shown in a caller's grid, searched in one column by the search
    // dialog. The caller hands over its own list's query and parameters, never an earlier result.
    QString Search_Source_Sql;
    QVariantList Search_Params;
    QString Search_Field;                           // the bare field name of the column searched
    QPointer<qo::platform::grid::Grid> Search_Grid; // rebound to the result
    bool Search_On_Common_Db = true;                // true: Common_Connection, false: Company_Connection
    RecordsetAccess Search_Lock_Type = RecordsetAccess::ReadOnly; // as the caller's rows, for the result
    // The last search's result, bound to the caller's grid; each search that finds rows replaces it.
    std::shared_ptr<qo::platform::db::Recordset> Search_Recordset;
};

// The one instance of the program.
SharedState& shared();

// Puts every variable back to its initial value (tests, and a fresh start-up).
void resetShared();

} // namespace qo::core
