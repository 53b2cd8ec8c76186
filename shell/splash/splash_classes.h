// The splash-window classes: SplashWnd (a tool window with its own movie on the user-interface
// thread). They fill their entries of the registration order.
#pragma once

namespace lumox {
struct ClassRegistry;
}

namespace lumox::splash {

void RegisterSplashClasses(ClassRegistry& registry);
// The splash window goes (before the main frame does).
void EndSplashWindow();

} // namespace lumox::splash
