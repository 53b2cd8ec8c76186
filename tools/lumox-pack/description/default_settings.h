// The settings a description file starts from: every field it leaves out keeps these values
// (tools/lumox-pack/README.md lists them).
#pragma once

#include "shell/package/settings_record.h"

namespace lumox::pack {

package::SettingsRecord defaultSettings();

} // namespace lumox::pack
