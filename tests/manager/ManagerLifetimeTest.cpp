// A long session in one manager: every open builds a graph and every clear releases it, so the
// process holds as many descriptors and as much memory after many opens as after the first few.
// Kept apart from the sanitized tests, whose allocator keeps freed memory on purpose.

#include "tests/manager/ManagerTestSupport.h"

#include "platform/system/Pump.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace zm;
using namespace zmtest;

namespace {

constexpr int kWarmOpens = 20;  // plug-ins loaded, thread pools and caches filled
constexpr int kOpens = 200;

struct Usage {
    int descriptors = 0;
    long residentKb = 0;

    static Usage now()
    {
        Usage u;
        u.descriptors = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = statm.readAll().split(' ');
            if (fields.size() > 1) u.residentKb = fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024);
        }
        return u;
    }
};

class LifetimeTest : public ManagerHost {
protected:
    void openAndClear(const QString& content)
    {
        openContent(content);
        ASSERT_TRUE(errors().empty());
        ASSERT_EQ(status(), manager::zmStopped);
        ASSERT_EQ(man_->MediaClear(), S_OK);
        Pump::run();
        clearEvents();
    }
};

}  // namespace

TEST_F(LifetimeTest, OpensAndClearsHoldDescriptorsAndMemoryFlat)
{
    setOwner();
    const QString content = contentWithObjects({{QStringLiteral("box"), QRect(20, 20, 40, 40)}});
    for (int i = 0; i < kWarmOpens; ++i) ASSERT_NO_FATAL_FAILURE(openAndClear(content));
    const Usage before = Usage::now();
    for (int i = 0; i < kOpens; ++i) ASSERT_NO_FATAL_FAILURE(openAndClear(content));
    const Usage after = Usage::now();
    RecordProperty("descriptors", QByteArray::number(after.descriptors - before.descriptors).constData());
    RecordProperty("residentKb", QByteArray::number(qint64(after.residentKb - before.residentKb)).constData());
    // A graph that outlived its release kept a socket pair and about 100 kB: 400 descriptors and
    // 20 MB over these opens.
    EXPECT_LE(after.descriptors, before.descriptors + 4);
    EXPECT_LE(after.residentKb, before.residentKb + 6 * 1024);
}
