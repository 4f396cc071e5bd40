#include "platform/automation/ClassRegistry.h"
#include "tests/platform/TestClasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;

TEST(ClassRegistry, CreatesByProgIdAndClassIdentifier)
{
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmtest.counter"));
    EXPECT_TRUE(ClassRegistry::create<ICounter>(kCounterClsid.toString()));
    const auto cls = ClassRegistry::find("zmTest.Counter");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls->library.endsWith("libzmTestClasses.so"));
}

TEST(ClassRegistry, UnknownClassIsCantCreate)
{
    ComPtr<IDispatch> d;
    EXPECT_EQ(ClassRegistry::createObject("No.Such", IDispatch::iid, d.put()), VBE_CANT_CREATE);
    EXPECT_TRUE(takeErrorInfo(VBE_CANT_CREATE).description.startsWith("ActiveX component can't create object"));
}

TEST(ClassRegistry, FolderFromEnvironmentAndRegistrationFiles)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("ZELMARIN_REGISTRY");
    qputenv("ZELMARIN_REGISTRY", dir.path().toLocal8Bit());
    EXPECT_EQ(ClassRegistry::folder(), dir.path());
    EXPECT_FALSE(ClassRegistry::create<ICounter>("zmTest.Counter"));  // a library left out
    const ClassEntry none[] = {{kCounterClsid, "zmTest.Counter", nullptr}};
    ASSERT_EQ(ClassRegistry::writeRegistration(none, 1, dir.path().toLocal8Bit().constData(), "/nowhere/libX.so"), S_OK);
    EXPECT_TRUE(QFile::exists(dir.filePath("libX.so.reg")));
    ComPtr<IDispatch> d;
    EXPECT_EQ(ClassRegistry::createObject("zmTest.Counter", IDispatch::iid, d.put()), VBE_CANT_CREATE);  // library missing
    ASSERT_EQ(ClassRegistry::removeRegistration(dir.path().toLocal8Bit().constData(), "/nowhere/libX.so"), S_OK);
    EXPECT_FALSE(QFile::exists(dir.filePath("libX.so.reg")));
    qputenv("ZELMARIN_REGISTRY", old);
}

TEST(ClassRegistry, InProcessFakesTakePrecedence)
{
    static int created = 0;
    const Guid fake = Guid::parse("{11111111-2222-3333-4444-555555555555}");
    ClassRegistry::registerInProcess(fake, "zmTest.Counter", [] {
        ++created;
        return ComPtr<IUnknown>();
    });
    ComPtr<IDispatch> d;
    EXPECT_FALSE(succeeded(ClassRegistry::createObject("zmTest.Counter", IDispatch::iid, d.put())));
    EXPECT_EQ(created, 1);
    ClassRegistry::unregisterInProcess(fake);
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmTest.Counter"));
}

TEST(Guid, ParsesAndPrints)
{
    constexpr Guid g = Guid::parse("{6E0B7C51-2D0B-4F55-9D3C-1E7A0C9B0001}");
    EXPECT_EQ(g.toString(), "{6E0B7C51-2D0B-4F55-9D3C-1E7A0C9B0001}");
    EXPECT_EQ(Guid::fromString("6e0b7c51-2d0b-4f55-9d3c-1e7a0c9b0001"), g);
    EXPECT_FALSE(Guid::fromString("6e0b7c51-2d0b-4f55-9d3c-1e7a0c9b00"));
    EXPECT_FALSE(Guid::fromString("{6e0b7c51x2d0b-4f55-9d3c-1e7a0c9b0001}"));
}
