#pragma once
// libcurl, loaded on the first transfer rather than with the program: a process that never
// transfers (the player opening a local file) does not map and bind libcurl and the TLS, Kerberos,
// LDAP and SSH libraries it pulls in. Loaded once, never unloaded.

#include <QString>

#include <curl/curl.h>

namespace zm::net {

class CurlLibrary {
public:
    // The library, initialised; null when it cannot be loaded, with the reason in `error`.
    static const CurlLibrary* get(QString* error);

    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;

private:
    bool load(QString* error);
};

}  // namespace zm::net
