// A program that shows video starts with its heap backed by transparent huge pages where a
// second start of itself gives them, keeps its name, runs its job however it was started, and
// the programs it starts get the environment it was given.

#include "platform/system/HugePageHeap.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <link.h>

namespace {

using zm::HugePageHeap;

// True only where transparent huge pages are given on request; the kernel marks the active mode in
// brackets, e.g. "always [madvise] never".
bool hugePagesOnRequest()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("[madvise]");
}

// Sanitizer builds are never expected to start a second time.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#else
    false;
#endif

// The dynamic loader this test program was started by.
QString dynamicLoader()
{
    QString found;
    // The first object reported is the program itself: its PT_INTERP segment, at the load base
    // plus p_vaddr, holds the loader's path, and returning 1 stops after it.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_INTERP)
                    *static_cast<QString*>(out) = QString::fromLocal8Bit(reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
            return 1;
        },
        &found);
    return found;
}

struct Outcome {
    // starts counts "main" lines, so 2 means the program started itself a second time; heapHuge
    // stays -1 when not reported.
    int starts = 0;
    int heapHuge = -1;
    QString name;
    QStringList handedOn;  // the environment a program it started got, sorted
    bool ran = false;
};

QStringList sorted(QStringList list)
{
    // Drops empty entries, such as the one left by a trailing newline.
    list.removeAll(QString());
    list.sort();
    return list;
}

Outcome parse(QProcess& p)
{
    Outcome o;
    // Ran means it finished within 30 seconds by a normal exit with code 0.
    o.ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    // Status lines come before "handed-on:\n" and environment lines after it; without the marker,
    // split is -1, left(-1) keeps the whole text and handedOn stays empty.
    const qsizetype split = out.indexOf(QStringLiteral("handed-on:\n"));
    for (const QString& line : out.left(split).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("main")) ++o.starts;
        else if (line.startsWith(QLatin1String("heap-huge "))) o.heapHuge = line.mid(10).toInt();
        else if (line.startsWith(QLatin1String("name "))) o.name = line.mid(5);
    }
    // 11 is the length of "handed-on:\n", as 10 and 5 above are the lengths of "heap-huge " and
    // "name ".
    if (split >= 0) o.handedOn = sorted(out.mid(split + 11).split(QLatin1Char('\n')));
    return o;
}

QProcessEnvironment baseEnvironment()
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // These variables steer the probe's choice, so only the cases that need them set them.
    for (const char* name : {"GLIBC_TUNABLES", "ZM_FIRST_GLIBC_TUNABLES", "LD_PRELOAD"}) e.remove(QString::fromLatin1(name));
    return e;
}

QStringList lines(const QProcessEnvironment& e) { return sorted(e.toStringList()); }

}  // namespace

TEST(HugePageHeap, TheMarkerCarriesTheVariablesAsTheyWere)
{
    const HugePageHeap::Marker cases[] = {
        {"12.34", std::nullopt, std::nullopt},
        {"12.34", std::string(), std::string("-")},
        {"99.1", std::string("glibc.malloc.perturb=0:glibc.mem.tagging=1"), std::nullopt},
        {"7.7", std::string("odd;value=3-"), std::string("5=abc;-;9=x")},
    };
    // Each marker must decode to what was encoded, and a failure prints the encoded text.
    for (const auto& c : cases) EXPECT_EQ(HugePageHeap::decodeMarker(HugePageHeap::encodeMarker(c)), c) << HugePageHeap::encodeMarker(c);
    // Inherited from elsewhere or older forms: not a marker.
    for (const char* text : {"", "-", "=glibc.malloc.perturb=0", "12.34", "12.34;-", "12.34;-;", "12.34;5=abc;-", "12.34;-;-;-", ";-;-", "1.1;x=;-"})
        EXPECT_FALSE(HugePageHeap::decodeMarker(text)) << text;
    // The identity begins with the process id and a dot, and repeated calls give the same value.
    const std::string identity = HugePageHeap::processIdentity();
    EXPECT_TRUE(identity.starts_with(std::to_string(getpid()) + '.')) << identity;
    EXPECT_EQ(HugePageHeap::processIdentity(), identity);
}

TEST(HugePageHeap, EveryKindOfStartRunsItsJobAndHandsOnTheEnvironmentAsGiven)
{
    const QString probe = QStringLiteral(ZM_HUGE_PAGE_PROBE);
    const QString loader = dynamicLoader();
    ASSERT_FALSE(loader.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A second start is expected only where huge pages are given on request and the build is not
    // sanitized.
    const bool again = hugePagesOnRequest() && !kSanitized;  // where a second start gives huge pages
    enum class How { Direct, ThroughLoader, Deleted };
    struct Case {
        const char* what;
        How how;
        std::vector<std::pair<const char*, const char*>> variables;
        bool startsAgain;
    };
    const Case cases[] = {
        {"plain start", How::Direct, {}, again},
        {"with other tunables", How::Direct, {{"GLIBC_TUNABLES", "glibc.malloc.perturb=0"}}, again},
        // The user's own choice stands.
        {"the user's hugetlb", How::Direct, {{"GLIBC_TUNABLES", "glibc.malloc.hugetlb=0"}}, false},
        {"through the dynamic loader", How::ThroughLoader, {}, false},
        {"deleted program file", How::Deleted, {}, false},
        {"a marker inherited (older form)", How::Direct, {{"ZM_FIRST_GLIBC_TUNABLES", "-"}}, again},
        {"a marker of another process", How::Direct, {{"ZM_FIRST_GLIBC_TUNABLES", "1.1;-;-"}, {"GLIBC_TUNABLES", "glibc.malloc.perturb=0"}}, again},
        // valgrind's preloads mark its runs (a missing preload is only warned about).
        {"valgrind-like preload", How::Direct, {{"LD_PRELOAD", "/nonexistent/vgpreload_core-amd64-linux.so"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment environment = baseEnvironment();
        for (const auto& [name, value] : c.variables) environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        QProcess p;
        p.setProcessEnvironment(environment);
        QString program = probe;
        // The copy starts with --wait, its file is deleted, and only then does "go" let it carry
        // on with its program file gone.
        if (c.how == How::Deleted) {
            program = dir.filePath(QStringLiteral("zm_huge_page_probe"));
            // Clears a copy left by an earlier run so that the copy can succeed.
            QFile::remove(program);
            ASSERT_TRUE(QFile::copy(probe, program));
            p.start(program, {QStringLiteral("--wait")});
            ASSERT_TRUE(p.waitForStarted());
            ASSERT_TRUE(QFile::remove(program));
            p.write("go\n");
            p.closeWriteChannel();
        } else if (c.how == How::ThroughLoader) {
            // The loader runs the probe named as its argument.
            p.start(loader, {probe});
        } else {
            p.start(probe, {});
        }
        const Outcome o = parse(p);
        EXPECT_TRUE(o.ran) << p.readAllStandardError().toStdString();
        EXPECT_EQ(o.starts, c.startsAgain ? 2 : 1);
        if (hugePagesOnRequest()) {
            // The heap is only checked where huge pages are given on request, and it is huge
            // exactly when the program started twice.
            EXPECT_EQ(o.heapHuge, c.startsAgain ? 1 : 0);
        }
        // The process name is the program's own (15 characters at most).
        if (c.how == How::Direct) {
            // The process name is cut to the kernel's 15 characters, so "zm_huge_page_probe"
            // becomes "zm_huge_page_pr".
            EXPECT_EQ(o.name, QStringLiteral("zm_huge_page_pr"));
        }
        // A program it starts gets the same environment the test gave, so anything set up for the
        // second start must be gone by then.
        EXPECT_EQ(o.handedOn.join(QLatin1Char('\n')).toStdString(), lines(environment).join(QLatin1Char('\n')).toStdString());
    }
}
