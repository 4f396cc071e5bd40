#pragma once
// Small helpers the data-model tests share: documents made through the class registry, as
// every other program makes them.

#include "interfaces/zmData.h"
#include "platform/automation/ClassRegistry.h"

#include <gtest/gtest.h>

namespace zmtest {

using zm::ComPtr;
using namespace zmdata;

template <class I = _cZmFile>
ComPtr<I> create(const char* progId)
{
    ComPtr<I> p = zm::ClassRegistry::create<I>(QString::fromLatin1(progId));
    EXPECT_TRUE(p) << "cannot create " << progId;
    return p;
}

inline ComPtr<_cZmFile> newDocument() { return create<_cZmFile>(kZmFileProgId); }

inline ComPtr<_cObject> addObject(_cZmFile& doc, const QString& name, const QString& link = {},
                                  const zm::Variant& description = zm::Variant::missing())
{
    ComPtr<_cObject> o;
    EXPECT_EQ(doc.AddObject(name, link, description, o), zm::S_OK);
    return o;
}

inline ComPtr<_cKeyFrame> addKeyFrame(_cObject& o, std::int32_t fm, std::int16_t x1 = 0, std::int16_t y1 = 0, std::int16_t x2 = 0,
                                      std::int16_t y2 = 0, bool isEnd = false)
{
    ComPtr<_cKeyFrame> k;
    EXPECT_EQ(o.AddKeyFrame(fm, x1, y1, x2, y2, isEnd, k), zm::S_OK);
    return k;
}

inline std::int16_t objNum(_cZmFile& doc)
{
    std::int16_t n = -1;
    EXPECT_EQ(doc.ObjNum(&n), zm::S_OK);
    return n;
}

// Frame numbers of an object's key frames in collection order.
inline std::vector<std::int32_t> framesOf(_cObject& o)
{
    std::vector<std::int32_t> frames;
    for (std::int32_t i = 1; i <= o.KeyframeNum(); ++i) frames.push_back(o.GetKeyFrameByIndex(i)->Frame());
    return frames;
}

}  // namespace zmtest
