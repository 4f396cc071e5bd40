// A program that shows video starts with its heap backed by transparent huge pages, keeps its
// name, and the programs it starts get the environment it was given.

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

bool hugePagesOff()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return !f.open(QIODevice::ReadOnly) || f.readAll().contains("[never]");
}

QString probe(const QString* tunables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GLIBC_TUNABLES"));
    environment.remove(QStringLiteral("ZM_FIRST_GLIBC_TUNABLES"));
    if (tunables) environment.insert(QStringLiteral("GLIBC_TUNABLES"), *tunables);
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(ZM_HUGE_PAGE_PROBE), {});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("failed");
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().replace(QLatin1Char('\n'), QLatin1Char('|'));
}

}  // namespace

TEST(HugePageHeap, TheHeapUsesHugePagesAndTheEnvironmentIsHandedOnAsGiven)
{
    if (hugePagesOff()) GTEST_SKIP() << "transparent huge pages are off on this machine";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitized builds keep their own allocator";
#endif
    struct Case {
        const char* given;  // GLIBC_TUNABLES at the start; null for none
        const char* expected;
    };
    // The process name is the program's own (15 characters at most).
    const Case cases[] = {
        {nullptr, "tunables (none)|marker unset|heap-huge 1|name zm_huge_page_pr"},
        {"glibc.malloc.perturb=0", "tunables glibc.malloc.perturb=0|marker unset|heap-huge 1|name zm_huge_page_pr"},
        // The user's own choice stands.
        {"glibc.malloc.hugetlb=0", "tunables glibc.malloc.hugetlb=0|marker unset|heap-huge 0|name zm_huge_page_pr"},
    };
    for (const Case& c : cases) {
        const QString given = c.given ? QString::fromLatin1(c.given) : QString();
        EXPECT_EQ(probe(c.given ? &given : nullptr).toStdString(), c.expected) << (c.given ? c.given : "(none)");
    }
}
