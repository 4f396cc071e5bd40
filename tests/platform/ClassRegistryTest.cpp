/*
 * Tests the class registry, which finds classes by ProgID or class identifier in registration
 * files kept in the folder named by ZELMARIN_REGISTRY, and creates them. The tests check that a
 * ProgID matches without letter case and that an unknown class fails with VBE_CANT_CREATE. They
 * also check that an unchanged folder is not read again, that a folder whose modification time has
 * moved is read again, and that in-process fakes win over files. Tests that switch folders call
 * counterLibrary first, while the default registry still finds the real test library, then
 * re-register that path in their own folder through OwnRegistryFolder. The Guid tests cover
 * parsing and printing.
 */
#include "platform/automation/ClassRegistry.h"
#include "tests/platform/TestClasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace zm;
using namespace zmtest;

namespace {

// A registry folder of the test's own, named by ZELMARIN_REGISTRY while it lives.
class OwnRegistryFolder {
public:
    // Saves the previous value, which is empty when the variable was unset, and points the
    // registry at the temporary folder until the destructor puts the old value back.
    OwnRegistryFolder() : previous_(qgetenv("ZELMARIN_REGISTRY")) { qputenv("ZELMARIN_REGISTRY", dir_.path().toLocal8Bit()); }
    ~OwnRegistryFolder() { qputenv("ZELMARIN_REGISTRY", previous_); }
    QByteArray path() const { return dir_.path().toLocal8Bit(); }
    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Another process's registration: a file put in place behind this process's back, the
    // folder's modification time then moved on as the rename would.
    void changeBehindTheRegistry(const char* name, const QByteArray& text, int secondsLater) const
    {
        // The folder's times are read before writing, so the new modification time is the old one
        // moved on and the access time stays as it was.
        struct stat st {};
        ASSERT_EQ(::stat(path().constData(), &st), 0);
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        // Only the modification time moves: 0 keeps it unchanged, so the registry sees no change,
        // while 2 and then 4 give times later than each earlier change.
        timespec times[2] = {st.st_atim, st.st_mtim};
        times[1].tv_sec += secondsLater;
        ASSERT_EQ(::utimensat(AT_FDCWD, path().constData(), times, 0), 0);
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// A one-entry table pairing the counter's class identifier with its ProgID, with the third member
// left null.
const ClassEntry kCounterEntry[] = {{kCounterClsid, "zmTest.Counter", nullptr}};

// Returns the library the current registry names for the counter, in file-name encoding, or an
// empty array when the class is not found.
QByteArray counterLibrary()
{
    const auto cls = ClassRegistry::find("zmTest.Counter");
    return cls ? QFile::encodeName(cls->library) : QByteArray();
}

}  // namespace

TEST(ClassRegistry, CreatesByProgIdAndClassIdentifier)
{
    // The lower-case ProgID finds "zmTest.Counter", and the class identifier's printed form finds
    // the same class.
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmtest.counter"));
    EXPECT_TRUE(ClassRegistry::create<ICounter>(kCounterClsid.toString()));
    const auto cls = ClassRegistry::find("zmTest.Counter");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls->library.endsWith("libzmTestClasses.so"));
}

TEST(ClassRegistry, UnknownClassIsCantCreate)
{
    ComPtr<IDispatch> d;
    // An unknown name fails and leaves error information with the VB-style text for takeErrorInfo.
    EXPECT_EQ(ClassRegistry::createObject("No.Such", IDispatch::iid, d.put()), VBE_CANT_CREATE);
    EXPECT_TRUE(takeErrorInfo(VBE_CANT_CREATE).description.startsWith("ActiveX component can't create object"));
}

TEST(ClassRegistry, FolderFromEnvironmentAndRegistrationFiles)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("ZELMARIN_REGISTRY");
    qputenv("ZELMARIN_REGISTRY", dir.path().toLocal8Bit());
    EXPECT_EQ(ClassRegistry::folder(), dir.path());
    // The fresh folder has no registration yet, so nothing can be created.
    EXPECT_FALSE(ClassRegistry::create<ICounter>("zmTest.Counter"));  // a library left out
    const ClassEntry none[] = {{kCounterClsid, "zmTest.Counter", nullptr}};
    // The registration file is named after the library's file name plus ".reg", here libX.so.reg.
    ASSERT_EQ(ClassRegistry::writeRegistration(none, 1, dir.path().toLocal8Bit().constData(), "/nowhere/libX.so"), S_OK);
    EXPECT_TRUE(QFile::exists(dir.filePath("libX.so.reg")));
    ComPtr<IDispatch> d;
    // The class is registered but its library cannot be loaded, so creation still fails with
    // VBE_CANT_CREATE.
    EXPECT_EQ(ClassRegistry::createObject("zmTest.Counter", IDispatch::iid, d.put()), VBE_CANT_CREATE);  // library missing
    ASSERT_EQ(ClassRegistry::removeRegistration(dir.path().toLocal8Bit().constData(), "/nowhere/libX.so"), S_OK);
    EXPECT_FALSE(QFile::exists(dir.filePath("libX.so.reg")));
    qputenv("ZELMARIN_REGISTRY", old);
}

TEST(ClassRegistry, ReadsAnUnchangedFolderOnce)
{
    // Looked up before the folder switch, while the default registry still names the built test
    // library.
    const QByteArray library = counterLibrary();
    ASSERT_FALSE(library.isEmpty());
    OwnRegistryFolder folder;
    ASSERT_EQ(ClassRegistry::writeRegistration(kCounterEntry, 1, folder.path().constData(), library.constData()), S_OK);
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmTest.Counter"));
    // Emptied behind the registry's back with the folder's time kept: the class read before stays.
    folder.changeBehindTheRegistry("libzmTestClasses.so.reg", QByteArray(), 0);
    // The emptied file goes unseen because the folder's time did not move, so the entry read
    // earlier is still used.
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmTest.Counter"));
}

TEST(ClassRegistry, FollowsRegistrationsMadeAfterALookUp)
{
    const QByteArray library = counterLibrary();
    ASSERT_FALSE(library.isEmpty());
    OwnRegistryFolder folder;
    // This lookup happens before the registration exists, so the registration below must be picked
    // up afterwards.
    EXPECT_FALSE(ClassRegistry::find("zmTest.Counter"));
    ASSERT_EQ(ClassRegistry::writeRegistration(kCounterEntry, 1, folder.path().constData(), library.constData()), S_OK);
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmTest.Counter"));
    ASSERT_EQ(ClassRegistry::removeRegistration(folder.path().constData(), library.constData()), S_OK);
    EXPECT_FALSE(ClassRegistry::find("zmTest.Counter"));
    // A registration line: class identifier, ProgID and library path separated by tabs.
    const QByteArray line = kCounterClsid.toString().toLatin1() + "\tzmTest.Counter\t" + library + "\n";
    folder.changeBehindTheRegistry("libzmTestClasses.so.reg", line, 2);
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmTest.Counter"));
    folder.changeBehindTheRegistry("libzmTestClasses.so.reg", QByteArray(), 4);
    EXPECT_FALSE(ClassRegistry::find("zmTest.Counter"));
}

TEST(ClassRegistry, InProcessFakesTakePrecedence)
{
    // Static so that the lambda can count calls without capturing anything.
    static int created = 0;
    const Guid fake = Guid::parse("{11111111-2222-3333-4444-555555555555}");
    // The fake uses the real ProgID under a different class identifier, and its factory returns a
    // null object; creation therefore fails, but the count of 1 shows the fake was asked first.
    ClassRegistry::registerInProcess(fake, "zmTest.Counter", [] {
        ++created;
        return ComPtr<IUnknown>();
    });
    ComPtr<IDispatch> d;
    EXPECT_FALSE(succeeded(ClassRegistry::createObject("zmTest.Counter", IDispatch::iid, d.put())));
    EXPECT_EQ(created, 1);
    ClassRegistry::unregisterInProcess(fake);
    // Once the fake is unregistered by its class identifier, the ProgID resolves to the real class
    // again.
    EXPECT_TRUE(ClassRegistry::create<ICounter>("zmTest.Counter"));
}

TEST(Guid, ParsesAndPrints)
{
    // constexpr shows that parse works at compile time.
    constexpr Guid g = Guid::parse("{6E0B7C51-2D0B-4F55-9D3C-1E7A0C9B0001}");
    EXPECT_EQ(g.toString(), "{6E0B7C51-2D0B-4F55-9D3C-1E7A0C9B0001}");
    // Braces are optional and hex digits match in either case.
    EXPECT_EQ(Guid::fromString("6e0b7c51-2d0b-4f55-9d3c-1e7a0c9b0001"), g);
    // A last group two digits short is rejected, and so is a wrong separator below.
    EXPECT_FALSE(Guid::fromString("6e0b7c51-2d0b-4f55-9d3c-1e7a0c9b00"));
    EXPECT_FALSE(Guid::fromString("{6e0b7c51x2d0b-4f55-9d3c-1e7a0c9b0001}"));
}
