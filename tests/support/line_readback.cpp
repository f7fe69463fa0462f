// The kernel's termios2 clashes with <termios.h>; this file includes only the former.
#include "support/line_readback.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace pellor::test {

uint32_t LineOutputRate(int fd)
{
    termios2 t{};
    return ioctl(fd, TCGETS2, &t) == 0 ? t.c_ospeed : 0;
}

uint32_t LineInputRate(int fd)
{
    termios2 t{};
    return ioctl(fd, TCGETS2, &t) == 0 ? t.c_ispeed : 0;
}

}  // namespace pellor::test
