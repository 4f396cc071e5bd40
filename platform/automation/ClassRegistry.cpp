/*
 * Resolves a ProgID or class identifier text to a new object. createObject first searches the
 * in-process table, then the registry folder's .reg files, whose lines are tab-separated class
 * identifier, ProgID and library path. It opens the named library with dlopen once, keeps the
 * handle, and asks the library's exported zmGetClassObject for a factory. One process-wide mutex
 * guards the in-process table, the library handles and the folder cache. The cache is reread when
 * the folder's path or modification time differs, or after writeRegistration or removeRegistration
 * in this process clears it.
 */
#include "platform/automation/ClassRegistry.h"

#include "platform/automation/ErrorInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zm {

namespace {

using GetClassObjectFn = HRESULT (*)(const Guid*, const Guid*, void**);

// Source name given to raise for every error reported by createObject.
const QString kSource = QStringLiteral("CreateObject");

// Wraps a plain create function as a class factory. createObject uses it on the stack for
// in-process classes, and getClassObject allocates it with make for a library's class table.
class Factory : public ComObject<IClassFactory> {
public:
    explicit Factory(ComPtr<IUnknown> (*create)()) : create_(create) {}
    HRESULT CreateInstance(const Guid& iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        ComPtr<IUnknown> obj = create_();
        // A create function that returns nothing is reported as E_OUTOFMEMORY, e.g. createGraph
        // when the graph has no media layer.
        if (!obj) return E_OUTOFMEMORY;
        return obj->QueryInterface(iid, out);
    }

private:
    ComPtr<IUnknown> (*create_)();
};

struct InProcessClass {
    QString progId;
    ComPtr<IUnknown> (*create)();
};

QMutex& lock()
{
    static QMutex m;
    return m;
}

QHash<QString, InProcessClass>& inProcess()
{
    static QHash<QString, InProcessClass> classes;  // keyed by class identifier text
    return classes;
}

// Maps a library path to its dlopen handle. Entries are never removed, which keeps each library
// loaded for the life of the process.
QHash<QString, void*>& loadedLibraries()
{
    static QHash<QString, void*> libs;
    return libs;
}

// The folder's classes as last read. A registration or removal through this process drops them;
// one by another process (zmregister) changes the folder's modification time, which each look-up
// compares (one stat instead of reading every file again).
struct FolderClasses {
    QString folder;
    // Stays zero when stat fails, so a missing folder compares equal on every look-up and its
    // empty list stays cached until forgetClasses runs.
    timespec modified{};
    bool valid = false;
    std::vector<RegisteredClass> classes;
};

FolderClasses& cachedClasses()
{
    static FolderClasses cache;
    return cache;
}

void forgetClasses()
{
    QMutexLocker l(&lock());
    cachedClasses().valid = false;
}

timespec modificationTime(const QString& folder)
{
    struct stat st {};
    // Any stat failure yields a zero time instead of an error.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return {};
    return st.st_mtim;
}

std::vector<RegisteredClass> readFolder(const QString& folder)
{
    std::vector<RegisteredClass> out;
    const QDir dir(folder);
    // Only regular *.reg files are read, in name order. Since find returns the first match, the
    // alphabetically earlier file wins when two files register the same ProgID or class
    // identifier.
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.reg")}, QDir::Files, QDir::Name)) {
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList parts = in.readLine().split(QLatin1Char('\t'));
            // Lines without exactly three tab-separated fields, or whose first field is not a
            // class identifier, are skipped silently.
            if (parts.size() != 3) continue;
            const auto clsid = Guid::fromString(parts[0]);
            if (!clsid) continue;
            out.push_back({*clsid, parts[1], parts[2]});
        }
    }
    return out;
}

QString programFolder()
{
    char buf[4096];
    // readlink does not terminate the string, so one byte is kept for the terminator. A failure
    // returns an empty folder.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath();
}

// Text that parses as a class identifier matches by identifier only; any other text is compared
// case-insensitively with the ProgID.
bool matches(const RegisteredClass& c, const QString& name, const std::optional<Guid>& clsid)
{
    if (clsid) return c.clsid == *clsid;
    return c.progId.compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ClassRegistry::folder()
{
    const QByteArray env = qgetenv("ZELMARIN_REGISTRY");
    // An empty variable counts as unset. The folder beside the program is used only if it already
    // exists as a directory.
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString beside = programFolder() + QStringLiteral("/registry");
    if (QFileInfo(beside).isDir()) return beside;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zelmarin/registry");
}

std::vector<RegisteredClass> ClassRegistry::classes()
{
    // Path lookup and stat run before the lock is taken. The caller gets a copy of the cached
    // list.
    const QString dir = folder();
    const timespec modified = modificationTime(dir);
    QMutexLocker l(&lock());
    FolderClasses& cache = cachedClasses();
    // Nanoseconds are compared too, so two changes within the same second are seen whenever the
    // file system records them.
    if (!cache.valid || cache.folder != dir || cache.modified.tv_sec != modified.tv_sec || cache.modified.tv_nsec != modified.tv_nsec) {
        cache.classes = readFolder(dir);
        cache.folder = dir;
        cache.modified = modified;
        cache.valid = true;
    }
    return cache.classes;
}

std::optional<RegisteredClass> ClassRegistry::find(const QString& progIdOrClsid)
{
    const auto clsid = Guid::fromString(progIdOrClsid);
    for (const auto& c : classes())
        if (matches(c, progIdOrClsid, clsid)) return c;
    return std::nullopt;
}

void ClassRegistry::registerInProcess(const Guid& clsid, const QString& progId, ComPtr<IUnknown> (*create)())
{
    QMutexLocker l(&lock());
    // Keyed by class identifier text, so registering the same identifier again replaces the
    // earlier ProgID and create function.
    inProcess().insert(clsid.toString(), {progId, create});
}

void ClassRegistry::unregisterInProcess(const Guid& clsid)
{
    QMutexLocker l(&lock());
    inProcess().remove(clsid.toString());
}

HRESULT ClassRegistry::createObject(const QString& progIdOrClsid, const Guid& iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    const auto clsid = Guid::fromString(progIdOrClsid);
    {
        QMutexLocker l(&lock());
        for (auto it = inProcess().cbegin(); it != inProcess().cend(); ++it) {
            // Hash iteration order is unspecified, so when two in-process entries share a ProgID,
            // either may be chosen.
            const bool hit = clsid ? it.key() == clsid->toString() : it->progId.compare(progIdOrClsid, Qt::CaseInsensitive) == 0;
            if (hit) {
                Factory f(it->create);
                f.AddRef();  // lives on the stack: never let Release delete it
                return f.CreateInstance(iid, out);
            }
        }
    }
    const auto cls = find(progIdOrClsid);
    // The name is in neither the in-process table nor the folder; the error text carries the name
    // as given.
    if (!cls) return raise(VBE_CANT_CREATE, kSource, standardDescription(VBE_CANT_CREATE) + QStringLiteral(": ") + progIdOrClsid);

    void* handle = nullptr;
    {
        QMutexLocker l(&lock());
        handle = loadedLibraries().value(cls->library);
        if (!handle) {
            // RTLD_NOW resolves every symbol at load, so missing dependencies fail here with the
            // dlerror text rather than at first call.
            handle = ::dlopen(QFile::encodeName(cls->library).constData(), RTLD_NOW | RTLD_NODELETE);
            if (!handle)
                return raise(VBE_CANT_CREATE, kSource, standardDescription(VBE_CANT_CREATE) + QStringLiteral(": ") + QString::fromLocal8Bit(::dlerror()));
            loadedLibraries().insert(cls->library, handle);
        }
    }
    // The library must export zmGetClassObject, which ZM_EXPORT_CLASSES defines from its class
    // table.
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(::dlsym(handle, "zmGetClassObject"));
    if (!getClassObject) return raise(VBE_CANT_CREATE, kSource, standardDescription(VBE_CANT_CREATE) + QStringLiteral(": ") + cls->library);
    ComPtr<IClassFactory> factory;
    // The factory is asked for the class identifier from the folder entry, so a lookup by ProgID
    // still reaches the library table by identifier.
    HRESULT r = getClassObject(&cls->clsid, &IClassFactory::iid, factory.put());
    if (failed(r) || !factory) return raise(VBE_CANT_CREATE, kSource, standardDescription(VBE_CANT_CREATE) + QStringLiteral(": ") + progIdOrClsid);
    r = factory->CreateInstance(iid, out);
    // A factory failure is raised with its own code rather than VBE_CANT_CREATE.
    if (failed(r)) return raise(r, kSource);
    return S_OK;
}

HRESULT ClassRegistry::getClassObject(const ClassEntry* entries, int count, const Guid& clsid, const Guid& iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    for (int i = 0; i < count; ++i) {
        // The first entry with a matching identifier wins. The server library lists one identifier
        // under two ProgIDs with the same create function, so either ProgID yields the same
        // factory.
        if (entries[i].clsid == clsid) {
            auto f = make<Factory>(entries[i].create);
            return f->QueryInterface(iid, out);
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

QString ClassRegistry::registrationFile(const QString& folder, const QString& libraryPath)
{
    // Uses only the library's file name; e.g. library "/opt/x/libA.so" with folder "reg" gives
    // "reg/libA.so.reg".
    return QDir(folder).filePath(QFileInfo(libraryPath).fileName() + QStringLiteral(".reg"));
}

HRESULT ClassRegistry::writeRegistration(const ClassEntry* entries, int count, const char* folder, const char* libraryPath)
{
    const QString dir = QString::fromLocal8Bit(folder);
    // The absolute path is stored so later loading does not depend on the current directory.
    const QString lib = QFileInfo(QString::fromLocal8Bit(libraryPath)).absoluteFilePath();
    if (!QDir().mkpath(dir)) return E_FAIL;
    // Written whole and renamed into place, so parallel registrations never see a torn file.
    QSaveFile f(registrationFile(dir, lib));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return E_FAIL;
    for (int i = 0; i < count; ++i) {
        // The ProgID is read as Latin-1 and the whole line is written as UTF-8.
        const QString line = entries[i].clsid.toString() + QLatin1Char('\t') + QString::fromLatin1(entries[i].progId) + QLatin1Char('\t') + lib + QLatin1Char('\n');
        f.write(line.toUtf8());
    }
    const bool written = f.commit();
    // The cache is dropped whether or not commit succeeded.
    forgetClasses();
    return written ? S_OK : E_FAIL;
}

HRESULT ClassRegistry::removeRegistration(const char* folder, const char* libraryPath)
{
    const QString file = registrationFile(QString::fromLocal8Bit(folder), QString::fromLocal8Bit(libraryPath));
    // A file that is already gone counts as removed, so unregistering twice is not an error.
    const bool removed = !QFile::exists(file) || QFile::remove(file);
    forgetClasses();
    return removed ? S_OK : E_FAIL;
}

}  // namespace zm
