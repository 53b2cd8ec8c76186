// Object: the constructor of empty objects and the tag class of objects. Its invoke answers the
// methods an object does not have itself: toString ("[object Object]"), valueOf (the object) and
// toSource (undefined); on the class object "[type Function]", the Object global and
// "new Object()". No class properties.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::corelib {

void RegisterObjectClass(Engine& engine);

} // namespace lumox::corelib
