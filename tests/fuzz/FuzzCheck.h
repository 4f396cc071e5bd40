#pragma once
// The shared end of every libFuzzer entry point: a broken invariant aborts with its description,
// so libFuzzer keeps the input that broke it.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zmtest {

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline int fuzzVerdict(const char* reader, const QString& problem)
{
    if (problem.isEmpty()) return 0;
    std::fprintf(stderr, "%s: %s\n", reader, problem.toLocal8Bit().constData());
    std::abort();
}

}  // namespace zmtest
