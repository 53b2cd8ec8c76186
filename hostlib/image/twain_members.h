// The TWAIN members of the Image class object (win32): twainInit, twainSelectSource,
// twainAcquire, twainReady, twainSourceSelected and onCopyImage, over the process's one TWAIN
// session (twain_session.h). The last engine whose Image class was bound receives the images;
// the session closes when the class of the engine that opened it is released.
#pragma once

#include "engine/binding/class_binding.h"

namespace lumox {

struct Engine;

void TwainInit(MethodCall& call);
void TwainSelectSource(MethodCall& call);
void TwainAcquire(MethodCall& call);
void TwainReady(PropertyCall& call);
void TwainSourceSelected(PropertyCall& call);
void OnCopyImage(PropertyCall& call);
void SetOnCopyImage(PropertyCall& call);

// The class state of an engine's Image class (SetClassState), made when the class is bound: the
// engine becomes the receiver of the images. Its release (`ReleaseTwainClassState`, the
// definition's releaseState) clears the engine's handler and closes the session it opened.
void* NewTwainClassState(Engine& engine);
void ReleaseTwainClassState(void* state);

} // namespace lumox
