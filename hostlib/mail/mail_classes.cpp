#include "hostlib/mail/mail_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/mail/mail_class.h"

#ifdef _WIN32
#include "hostlib/mail/recv_mail_class.h"
#include "hostlib/mail/send_mail_class.h"
#endif

namespace lumox {

void RegisterMailClasses(ClassRegistry& registry) {
    registry.entries[REG_MAIL] = RegisterMailClass;
#ifdef _WIN32
    registry.entries[REG_SEND_MAIL] = RegisterSendMailClass;
    registry.entries[REG_RECV_MAIL] = RegisterRecvMailClass;
#endif
}

} // namespace lumox
