/*
 * Checks what the program learns from its machine and the services that act on it, from user name,
 * separators, volumes, work area and file versions to composing mail and starting processes. Pure
 * functions such as acceptedUserName and pixelsRectToTwips get tables of boundary cases, while
 * RealSystemFacts runs against the real machine or an injected volume list, and FakeSystemFacts is
 * held to the same rules. This binary is itself scanned for a version marker, so the test data
 * must not contain a complete one. Mail and launcher cases work in temporary folders and judge a
 * call by its result, its argument list or the file a child process leaves behind.
 */
#include "platform/system/desktop.h"
#include "platform/system/fakes.h"
#include "platform/system/program_locale.h"
#include "platform/system/system_facts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qo::platform::system;

// The limit lies between 39 and 40 characters. A name past it is dropped whole, not shortened, so
// 40 letters give an empty string and not the first 39. For length 0 both outcomes are the same
// empty string.
TEST(SystemFacts, UserNamesOfFortyCharactersOrMoreAreDropped) {
    const struct {
        int length;
        bool kept;
    } cases[] = {{0, true}, {1, true}, {39, true}, {40, false}, {41, false}, {200, false}};
    for (const auto& c : cases) {
        const QString name(c.length, QLatin1Char('u'));
        EXPECT_EQ(acceptedUserName(name), c.kept ? name : QString()) << c.length;
        // The fake filters its user field through the same rule, so a test that sets a name of 40
        // characters reads back an empty one.
        FakeSystemFacts facts;
        facts.user = name;
        EXPECT_EQ(facts.userName(), c.kept ? name : QString()) << c.length;
    }
}

TEST(SystemFacts, RealUserNameIsTheLoginName) {
    RealSystemFacts facts;
    const QString name = facts.userName();
    // A login name of 40 or more would already have become empty, so it is the next expectation
    // that catches it. The account running the tests needs a non-empty name below the limit.
    EXPECT_LT(name.size(), 40);
    EXPECT_FALSE(name.isEmpty());
}

// A format without any separator, such as "ddMMyyyy" or the empty one, falls back to "/". The
// quote that opens a quoted literal is not taken as the separator although it is the first
// character that is neither letter nor digit: "'г.'dd.MM" gives ".". An invisible direction mark
// between the fields does count.
TEST(SystemFacts, DateSeparatorIsFirstNonAlphanumericOfShortFormat) {
    const struct {
        const char* format;
        const char* separator;
    } cases[] = {
        {"dd.MM.yyyy", "."}, {"M/d/yy", "/"}, {"yyyy-MM-dd", "-"}, {"d MMM yyyy", " "},
        {"ddMMyyyy", "/"},   {"", "/"},       {"'г.'dd.MM", "."},  {"dd\u200fMM", "\u200f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateSeparatorOf(QString::fromUtf8(c.format)), QString::fromUtf8(c.separator)) << c.format;
}

TEST(SystemFacts, LocaleSeparatorsComeFromTheProgramsLocaleNotTheDefault) {
    // The test main makes ro_RO the default locale; the facts follow the decision over the system's.
    RealSystemFacts facts;
    // The expected values are derived from the machine's locale at run time, so no fixed separator
    // is written here and the test can run under any environment.
    const QLocale program = programLocale(QLocale::system());
    EXPECT_EQ(facts.decimalSeparator(), program.decimalPoint());
    EXPECT_EQ(facts.dateSeparator(), dateSeparatorOf(program.dateFormat(QLocale::ShortFormat)));
}

// A locale the user never chose (none, C, POSIX) gives the Romanian conventions; any other is kept.
TEST(SystemFacts, TheProgramsLocaleIsDecidedFromTheEnvironmentsName) {
    // The same name feeds two checks: whether it counts as unchosen, and which locale the program
    // then ends up with.
    struct Case {
        const char* environment;
        bool unchosen;
        const char* program;
    };
    // An encoding after "." or a modifier after "@" does not make C or POSIX a choice. "ca_ES" and
    // "cs_CZ" are here because a test on the first letter alone would take them for C.
    const Case cases[] = {
        {"C", true, "ro_RO"},
        {"POSIX", true, "ro_RO"},
        {"C.UTF-8", true, "ro_RO"},
        {"C.utf8", true, "ro_RO"},
        {"POSIX@euro", true, "ro_RO"},
        {"", true, "ro_RO"},
        {"ro_RO.UTF-8", false, "ro_RO"},
        {"en_US.UTF-8", false, "en_US"},
        {"en_GB", false, "en_GB"},
        {"de_DE@euro", false, "de_DE"},
        {"ca_ES", false, "ca_ES"},
        {"cs_CZ", false, "cs_CZ"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.environment);
        EXPECT_EQ(isUnchosenLocaleName(name), c.unchosen) << c.environment;
        // QLocale falls back to C for a name it cannot parse, so the empty name reaches
        // programLocale as C and gets the Romanian locale. A name with an encoding is reduced to
        // language and country: "en_US.UTF-8" comes out as "en_US".
        EXPECT_EQ(programLocale(QLocale(name)).name(), QLatin1String(c.program)) << c.environment;
    }
    // What the decision gives under C is what the program shows and reads.
    const QLocale underC = programLocale(QLocale::c());
    // Plain C would give "." as the decimal point, so the comma shows that the replacement took
    // effect.
    EXPECT_EQ(underC.dateFormat(QLocale::ShortFormat), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(underC.decimalPoint(), QStringLiteral(","));
}

TEST(SystemFacts, OpticalDrivesOverInjectedVolumes) {
    // The file system type makes a volume optical: the loop device with udf counts, and "UDF"
    // matches in capitals too. The result keeps the order of the volumes and ends each path with
    // one slash, so "/media/cdrom0" gains one and "/mnt/image/" stays as it is.
    const QList<MountedVolume> volumes{
        {QStringLiteral("/dev/sda1"), QStringLiteral("/"), QStringLiteral("ext4")},
        {QStringLiteral("/dev/sr0"), QStringLiteral("/media/cdrom0"), QStringLiteral("iso9660")},
        {QStringLiteral("/dev/sdb1"), QStringLiteral("/media/usb"), QStringLiteral("vfat")},
        {QStringLiteral("/dev/loop3"), QStringLiteral("/mnt/image/"), QStringLiteral("udf")},
        {QStringLiteral("/dev/sr1"), QStringLiteral("/media/dvd"), QStringLiteral("UDF")},
        {QStringLiteral("tmpfs"), QStringLiteral("/run"), QStringLiteral("tmpfs")},
    };
    // The lambda captures the list by reference, so volumes has to outlive facts.
    RealSystemFacts facts([&] { return volumes; });
    EXPECT_EQ(facts.opticalDrives(),
              QStringList({QStringLiteral("/media/cdrom0/"), QStringLiteral("/mnt/image/"),
                           QStringLiteral("/media/dvd/")}));

    RealSystemFacts none([] { return QList<MountedVolume>{{"/dev/sda1", "/", "ext4"}}; });
    EXPECT_TRUE(none.opticalDrives().isEmpty());
}

TEST(SystemFacts, WorkAreaInTwipsIsCappedAt32767) {
    // A twip is 1/1440 inch, so a pixel is 15 twips at 96 DPI and 12 at 120: 800 pixels become
    // 12000 or 9600. In the third case the width 3840 x 15 = 57600 is cut to 32767, while the top
    // 30 x 15 = 450 and the height 2160 x 15 = 32400 fit and stay exact.
    EXPECT_EQ(pixelsRectToTwips(QRect(0, 0, 800, 600), 96), QRect(0, 0, 12000, 9000));
    EXPECT_EQ(pixelsRectToTwips(QRect(0, 0, 800, 600), 120), QRect(0, 0, 9600, 7200));
    EXPECT_EQ(pixelsRectToTwips(QRect(0, 30, 3840, 2160), 96), QRect(0, 450, 32767, 32400));
    EXPECT_EQ(FakeSystemFacts().workAreaTwips(), QRect(0, 0, 12000, 9000));
}

TEST(SystemFacts, RealOsVersionIsLinuxWithKernelNumbers) {
    const auto os = RealSystemFacts().osVersion();
    // Stops the test here when there is no version, because reading through an empty optional is
    // undefined.
    ASSERT_TRUE(os.has_value());
    EXPECT_EQ(os->platformId, 2);
    EXPECT_GE(os->major, 2);
    EXPECT_FALSE(os->productName.isEmpty());
}

namespace {

// Literal bytes, NULs included, "<M>" standing for the marker's prefix: a whole marker written as one
// literal would sit in this test binary and be found before the binary's own.
template <std::size_t N> QByteArray raw(const char (&s)[N]) {
    QByteArray bytes(s, qsizetype(N - 1));
    // The prefix does end up in this binary on its own, with no digits behind it, which is the
    // situation the third case of FileVersionMarker covers.
    bytes.replace(QByteArrayLiteral("<M>"), QByteArrayLiteral("QUORENDO_FILE_VERSION="));
    return bytes;
}

} // namespace

TEST(SystemFacts, FileVersionMarker) {
    // A version needs four numbers joined by dots; three, a trailing dot or an empty part give an
    // empty result. It may end at a NUL, at the end of the data or at another character such as
    // ";". The prefix is matched with its case, and a prefix without a version does not end the
    // search.
    const struct {
        QByteArray bytes;
        const char* version;
    } cases[] = {
        {raw("xx<M>2.4.0.17\0yy"), "2.4.0.17"},
        {raw("<M>1.0.0.0"), "1.0.0.0"},
        // The scanner's own search text sits in binaries too, followed by no version: skipped.
        {raw("<M>\0 <M>3.1.0.12;"), "3.1.0.12"},
        {raw("<M>1.2.3"), ""},
        {raw("<M>1.2.3."), ""},
        {raw("<M>1..3.4"), ""},
        {raw("quorendo_file_version=1.2.3.4"), ""},
        {raw("no marker at all"), ""},
        {QByteArray(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findFileVersion(c.bytes), QString::fromLatin1(c.version)) << c.bytes.constData();
}

TEST(SystemFacts, FileVersionOfWrittenSampleAndOfThisBinary) {
    QTemporaryDir dir;
    const QString sample = dir.filePath(QStringLiteral("Quorendo.exe"));
    {
        // The block closes the file before it is read, so the buffered bytes are on disk when
        // fileVersionOf opens it by name. The 5000 bytes of filler put the marker well away from
        // the start.
        QFile f(sample);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, '\x01') + raw("<M>2.5.0.3\0") + QByteArray(100, '\0'));
    }
    RealSystemFacts facts;
    EXPECT_EQ(facts.fileVersionOf(sample), QStringLiteral("2.5.0.3"));
    // A file that does not exist gives an empty version, the same answer as a file without a
    // marker.
    EXPECT_EQ(facts.fileVersionOf(dir.filePath(QStringLiteral("missing.exe"))), QString());

    // Every program linking the system services carries its own version.
    const AppVersion v = compiledAppVersion();
    const QString expected = QStringLiteral("%1.%2.0.%3").arg(v.major).arg(v.minor).arg(v.revision);
    EXPECT_EQ(ownFileVersion(), expected);
    EXPECT_EQ(facts.fileVersionOf(QCoreApplication::applicationFilePath()), expected);
    EXPECT_EQ(facts.applicationVersion(),
              QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));
}

TEST(SystemServices, MailIsRefusedWhenTheAttachmentIsMissing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("Declaratie.xml"));
    // Returns before any program is started.
    EXPECT_FALSE(XdgMailComposer().compose(QStringLiteral("S"), QStringLiteral("B"), missing));

    RecordingMailComposer recorder;
    EXPECT_FALSE(recorder.compose(QStringLiteral("S"), QStringLiteral("B"), missing));
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // attachment only has to exist, not to have content.
    QFile(missing).open(QIODevice::WriteOnly);
    EXPECT_TRUE(
        recorder.compose(QStringLiteral("S"), QStringLiteral("B"), missing, QStringLiteral("a@b.ro")));
    // The refused mail was recorded as well, so the accepted one is at index 1.
    ASSERT_EQ(recorder.mails.size(), 2);
    EXPECT_EQ(recorder.mails[1].to, QStringLiteral("a@b.ro"));
}

TEST(SystemServices, MailArgumentsAreOneListWithoutShellQuoting) {
    // Each value is an element of its own, so the newline and the semicolon in the body reach the
    // program as plain text. Backslashes in the attachment path become slashes, and the recipient
    // stands last without an option. An empty attachment or recipient adds nothing to the list, as
    // the second call shows.
    EXPECT_EQ(mailArguments(QStringLiteral("Factura 1"), QStringLiteral("Buna ziua;\nrm -rf"),
                            QStringLiteral("C:\\x\\f.pdf"), QStringLiteral("a@b.ro")),
              QStringList({QStringLiteral("--subject"), QStringLiteral("Factura 1"), QStringLiteral("--body"),
                           QStringLiteral("Buna ziua;\nrm -rf"), QStringLiteral("--attach"),
                           QStringLiteral("C:/x/f.pdf"), QStringLiteral("a@b.ro")}));
    EXPECT_EQ(mailArguments(QStringLiteral("S"), QStringLiteral("B"), {}, {}),
              QStringList({QStringLiteral("--subject"), QStringLiteral("S"), QStringLiteral("--body"),
                           QStringLiteral("B")}));
}

TEST(SystemServices, LauncherPassesEnvironmentAndWorkingFolder) {
    QTemporaryDir dir;
    LaunchRequest request;
    request.program = QStringLiteral("/bin/sh");
    // The relative name out.txt lands in dir only if the working folder was applied, and its
    // content is right only if the variable was passed. The quotes around the variable keep the
    // blank in its value.
    request.arguments = {QStringLiteral("-c"), QStringLiteral("printf %s \"$QO_SECRET\" > out.txt")};
    request.workingFolder = dir.path();
    request.environment.insert(QStringLiteral("QO_SECRET"), QStringLiteral("p@ss word"));
    ASSERT_TRUE(DetachedLauncher().launch(request));

    const QString out = dir.filePath(QStringLiteral("out.txt"));
    QByteArray content;
    // The launched process is detached and cannot be waited for, so the file is polled for up to
    // four seconds. The shell creates it before printf writes, which is why an empty file means
    // trying again.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(out);
            if (f.open(QIODevice::ReadOnly))
                content = f.readAll();
            return !content.isEmpty();
        },
        4000));
    EXPECT_EQ(content, QByteArray("p@ss word"));

    // The rest of the request stays as it was, so the missing program is what makes the launch
    // return false.
    request.program = dir.filePath(QStringLiteral("no-such-program"));
    EXPECT_FALSE(DetachedLauncher().launch(request));
    EXPECT_FALSE(DetachedStarter().start(dir.filePath(QStringLiteral("no-such-program"))));
}
