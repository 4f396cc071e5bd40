#pragma once
// One browser plug-in library: loaded with dlopen, asked for the MIME types it shows
// (NP_GetMIMEDescription), started once (NP_GetEntryPoints, NP_Initialize) and shut down
// (NP_Shutdown) before it is closed.

#include "interfaces/NpApi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zm::nphost {

struct MimeType {
    QByteArray type;        // "application/x-zelmarin"
    QStringList extensions; // lower case, without dots
    QString description;
};

class PluginLibrary {
public:
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The library at `path`, or nothing (with `error`) when it is no plug-in.
    static std::unique_ptr<PluginLibrary> open(const QString& path, QString* error);
    // Every plug-in in `folder` (its .so files, by name), skipping what cannot be loaded.
    static std::vector<std::unique_ptr<PluginLibrary>> scan(const QString& folder, QStringList* problems);
    // "type:ext,ext:description;..." as plug-ins describe themselves.
    static std::vector<MimeType> parseDescription(const QByteArray& description);

    const QString& path() const { return path_; }
    const std::vector<MimeType>& types() const { return types_; }
    // The MIME type this library shows under that name (any case), or for that extension.
    std::optional<QByteArray> typeNamed(const QString& mimeType) const;
    std::optional<QByteArray> typeForExtension(const QString& extension) const;

    // NP_GetEntryPoints and NP_Initialize, the first time only; the result of that first time.
    NPError start(NPNetscapeFuncs* browser);
    bool started() const { return started_; }
    const NPPluginFuncs& functions() const { return functions_; }
    // NP_Shutdown when started; the library stays open until it is destroyed.
    void shutdown();

private:
    PluginLibrary() = default;

    QString path_;
    void* handle_ = nullptr;
    NP_GetEntryPointsFunc getEntryPoints_ = nullptr;
    NP_InitializeFunc initialize_ = nullptr;
    NP_ShutdownFunc shutdown_ = nullptr;
    std::vector<MimeType> types_;
    NPPluginFuncs functions_{};
    bool started_ = false;
    NPError startResult_ = NPERR_NO_ERROR;
    bool startTried_ = false;
};

}  // namespace zm::nphost
