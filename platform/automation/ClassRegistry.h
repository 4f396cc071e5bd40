#pragma once
// The class registry: every deliverable library registers its classes (class identifier,
// ProgID, library path) as one small file in the registry folder; CreateObject finds a class
// there and loads its library. Loaded libraries stay loaded for the life of the process; the
// folder is read once and again only after it changed.

#include "platform/automation/Unknown.h"

#include <QString>
#include <iterator>
#include <optional>
#include <vector>

#define ZM_EXPORT extern "C" __attribute__((visibility("default")))

namespace zm {

struct IClassFactory : IUnknown {
    static constexpr Guid iid = Guid::parse("00000001-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual HRESULT CreateInstance(const Guid& iid, void** out) = 0;

protected:
    ~IClassFactory() = default;
};

// One creatable class of a library.
struct ClassEntry {
    Guid clsid;
    const char* progId;
    ComPtr<IUnknown> (*create)();
};

template <class T>
ComPtr<IUnknown> createInstance()
{
    return make<T>().template query<IUnknown>();
}

struct RegisteredClass {
    Guid clsid;
    QString progId;
    QString library;
};

class ClassRegistry {
public:
    // ZELMARIN_REGISTRY, else "registry" next to the running program, else the per-user data folder.
    static QString folder();
    static std::vector<RegisteredClass> classes();
    static std::optional<RegisteredClass> find(const QString& progIdOrClsid);

    // Creates an instance by ProgID or class identifier ("{...}"). Fails with
    // VBE_CANT_CREATE (error info set) when the class is unknown or its library fails to load.
    static HRESULT createObject(const QString& progIdOrClsid, const Guid& iid, void** out);
    template <class I>
    static ComPtr<I> create(const QString& progIdOrClsid)
    {
        ComPtr<I> p;
        createObject(progIdOrClsid, I::iid, p.put());
        return p;
    }

    // Classes of this process that take precedence over the folder (tests register fakes).
    static void registerInProcess(const Guid& clsid, const QString& progId, ComPtr<IUnknown> (*create)());
    static void unregisterInProcess(const Guid& clsid);

    // The implementations behind a library's exported functions (see ZM_EXPORT_CLASSES).
    static HRESULT getClassObject(const ClassEntry* entries, int count, const Guid& clsid, const Guid& iid, void** out);
    static HRESULT writeRegistration(const ClassEntry* entries, int count, const char* folder, const char* libraryPath);
    static HRESULT removeRegistration(const char* folder, const char* libraryPath);
    static QString registrationFile(const QString& folder, const QString& libraryPath);
};

// Compatibility name used throughout the system.
inline HRESULT CreateObject(const QString& progIdOrClsid, const Guid& iid, void** out)
{
    return ClassRegistry::createObject(progIdOrClsid, iid, out);
}

}  // namespace zm

// Defines a library's class-object and self-registration functions from its class table.
#define ZM_EXPORT_CLASSES(table)                                                                                    \
    ZM_EXPORT zm::HRESULT zmGetClassObject(const zm::Guid* clsid, const zm::Guid* iid, void** out)                  \
    {                                                                                                               \
        return zm::ClassRegistry::getClassObject(table, int(std::size(table)), *clsid, *iid, out);                  \
    }                                                                                                               \
    ZM_EXPORT zm::HRESULT zmRegisterServer(const char* folder, const char* libraryPath)                             \
    {                                                                                                               \
        return zm::ClassRegistry::writeRegistration(table, int(std::size(table)), folder, libraryPath);             \
    }                                                                                                               \
    ZM_EXPORT zm::HRESULT zmUnregisterServer(const char* folder, const char* libraryPath)                           \
    {                                                                                                               \
        return zm::ClassRegistry::removeRegistration(folder, libraryPath);                                          \
    }
