/*
 * Takes the shared input wrapper down and up again, then initializes the guitar even if that start
 * failed.
 */
#include "support/KeyboardInput.h"

#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"

namespace testsupport {

bool RestartInput()
{
    CQRT_DirectInput& input = CQRT_DirectInput::Instance();
    input.Shutdown();
    const bool started = input.Initialize(false);
    CGuitar::Instance().Initialize();
    return started;
}

} // namespace testsupport
