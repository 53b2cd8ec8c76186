#include "hostlib/mail/mail_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/mail/mail_class.h"

namespace lumox {

void RegisterMailClasses(ClassRegistry& registry) { registry.entries[REG_MAIL] = RegisterMailClass; }

} // namespace lumox
