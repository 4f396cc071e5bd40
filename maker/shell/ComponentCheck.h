#pragma once
// The start-up check that every library the authoring program needs can be created, in a fixed
// order, each class created and released at once.

#include <QString>

#include <functional>
#include <vector>

namespace zm::maker {

struct Component {
    QString progId;
    QString firstLine;
    QString fileName;
};

// The six classes in the order they are tried.
const std::vector<Component>& requiredComponents();
// The five-line message naming a component that could not be created.
QString componentMessage(const Component& c);

// Creates each class in order. On the first failure shows the message (critical, OK, the
// application title) and returns false without trying the later classes.
bool CheckComponents(const std::function<bool(const QString& progId)>& create = {});

}  // namespace zm::maker
