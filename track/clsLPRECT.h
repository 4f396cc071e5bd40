/*
 * Exposes a rectangle through automation. The accessors only read and write four 32-bit fields and
 * do not check that left is at most right or top at most bottom.
 */
#pragma once
// The rectangle record of the tracker: four public edges, no behaviour.

#include "interfaces/Tracer.h"

namespace zm::tracer {

class clsLPRECT : public DispatchObject<clsLPRECT, I_clsLPRECT> {
public:
    std::int32_t Left() override { return left_; }
    void setLeft(std::int32_t v) override { left_ = v; }
    std::int32_t Top() override { return top_; }
    void setTop(std::int32_t v) override { top_ = v; }
    std::int32_t Right() override { return right_; }
    void setRight(std::int32_t v) override { right_ = v; }
    std::int32_t Bottom() override { return bottom_; }
    void setBottom(std::int32_t v) override { bottom_ = v; }

    static const DispatchTable<clsLPRECT>& dispatchTable();
    static QString typeName() { return QStringLiteral("clsLPRECT"); }

private:
    // Every edge starts at 0, so a new instance is an empty rectangle at the origin.
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t right_ = 0;
    std::int32_t bottom_ = 0;
};

}  // namespace zm::tracer
