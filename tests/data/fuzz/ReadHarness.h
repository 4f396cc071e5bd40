#pragma once
// One content-file image through Read, checked: shared by the mutation test and the libFuzzer
// entry point.

#include <QByteArray>
#include <QString>
#include <vector>

namespace zmtest {

// Reads `bytes` into a fresh document and into `reused` (a document that has read other
// images before) and checks what came of it: the result is one Read may give, the documents
// are whole (positions in range, key frames in order under their keys, every object with an
// action), and a document read whole saves to an image that reads back and saves to the same
// bytes. Returns what was wrong, or an empty string.
QString checkRead(const QByteArray& bytes);

// Small valid files of every format, as starting points for mutations.
std::vector<QByteArray> seedInputs();

}  // namespace zmtest
