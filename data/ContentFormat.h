#pragma once
// Which reader a content file needs, told from its first bytes.

#include <QByteArrayView>

namespace zmdata {

enum class ContentFormat {
    NotContent,   // neither the 1.0 marker nor the content-file text
    Unsupported,  // the content-file text with a version other than 1.2 and 2.0
    V10,
    V12,
    V20,
};

ContentFormat detectFormat(QByteArrayView bytes);

// "Zelmarin Content File.", the first 22 bytes of formats 1.2 and 2.0.
QByteArrayView contentFileText();

}  // namespace zmdata
