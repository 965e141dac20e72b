#include "platform/NativeWindows.h"

namespace korlune::platform
{
bool isRunningInCompatibilityLayer()
{
    return false;
}
} // namespace korlune::platform
