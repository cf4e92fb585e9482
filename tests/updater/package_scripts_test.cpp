// The scripts a package carries, read from its folders, are the scripts the programs compile in: a
// database the updater brings to a version equals one created at it.
#include "server/schema_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qo;
using platform::db::Backend;
using server::SchemaKind;

namespace {

// Reads each schema folder from the source tree with folderScripts and compares the result, place
// by place, with what schemaScripts gives for the same kind and engine. Order counts as well as
// content, since entry i is compared with entry i.
TEST(PackageScripts, TheSchemaFoldersGiveTheCompiledInScriptsOnBothEngines) {
    const QString schema = QStringLiteral(QO_SOURCE_DIR "/src/server/schema");
    for (Backend backend : {Backend::Sqlite, Backend::Postgres})
        for (const auto& [kind, folder] :
             {std::pair{SchemaKind::Common, "common"}, std::pair{SchemaKind::Company, "company"},
              std::pair{SchemaKind::Master, "master"}}) {
            // The second argument is the root that --@include paths start from, so it is the
            // schema folder itself and not the subfolder being read.
            const server::FolderScripts found =
                server::folderScripts(schema + QLatin1Char('/') + QLatin1String(folder), schema, backend);
            const QList<server::SchemaScript> compiled = server::schemaScripts(kind, backend);
            EXPECT_TRUE(found.otherForm.isEmpty()) << folder;
            // An ASSERT, because the loop indexes found.scripts by the size of the compiled list;
            // with fewer scripts found, at(i) would run past the end.
            ASSERT_EQ(found.scripts.size(), compiled.size()) << folder;
            for (qsizetype i = 0; i < compiled.size(); ++i) {
                EXPECT_EQ(found.scripts.at(i).number, compiled.at(i).number);
                EXPECT_EQ(found.scripts.at(i).name, compiled.at(i).name);
                EXPECT_EQ(found.scripts.at(i).text, compiled.at(i).text) << compiled.at(i).name.toStdString();
            }
        }
}

// Builds a small package whose folders, files and include line differ in letter case, then reads
// it for PostgreSQL. Of the eight files written, two come back as scripts and two as otherForm.
TEST(PackageScripts, NamesAndIncludesAreMatchedIgnoringLetterCase) {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/Script");
    QDir().mkpath(root + QStringLiteral("/Comun"));
    QDir().mkpath(root + QStringLiteral("/Shared"));
    auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(root + QStringLiteral("/Shared/Tabele.SQL"), "CREATE TABLE T (A INTEGER);");
    // Number 0002 exists once per engine. Reading for PostgreSQL takes the .PG.SQL file and leaves
    // the .sqlite.sql one out of both lists.
    write(root + QStringLiteral("/Comun/0002_B.PG.SQL"), "-- pg");
    write(root + QStringLiteral("/Comun/0002_b.sqlite.sql"), "-- sqlite");
    write(root + QStringLiteral("/Comun/0001_A.SQL"), "--@include shared/tabele.sql\n");
    // One digit pair is not the four-digit number of a script name, so this file lands in
    // otherForm, as note.mysql does. The hidden file and readme.txt are in neither list.
    write(root + QStringLiteral("/Comun/01.sql"), "");
    write(root + QStringLiteral("/Comun/note.mysql"), "");
    write(root + QStringLiteral("/Comun/.0003_ascuns.sql"), "");
    write(root + QStringLiteral("/Comun/readme.txt"), "");

    const server::FolderScripts found =
        server::folderScripts(root + QStringLiteral("/Comun"), root, Backend::Postgres);
    ASSERT_EQ(found.scripts.size(), 2);
    // The include line is replaced by the text of Shared/Tabele.SQL, found although the line
    // spells it in lower case. That file has no line break at its end; the result has one.
    EXPECT_EQ(found.scripts.at(0).text, QStringLiteral("CREATE TABLE T (A INTEGER);\n"));
    EXPECT_EQ(found.scripts.at(1).name, QStringLiteral("0002_B.PG.SQL"));
    EXPECT_EQ(found.otherForm, QStringList({QStringLiteral("01.sql"), QStringLiteral("note.mysql")}));

    // WriteOnly truncates, so this replaces the earlier 0001_A.SQL. An include that matches no
    // file stops the whole read with an Error instead of giving a script with a gap in it.
    write(root + QStringLiteral("/Comun/0001_A.SQL"), "--@include shared/lipsa.sql\n");
    EXPECT_THROW(server::folderScripts(root + QStringLiteral("/Comun"), root, Backend::Sqlite), Error);
}

} // namespace
