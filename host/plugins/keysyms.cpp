#include "host/plugins/keysyms.h"

namespace orvane::host {

quint32 keysymForCharacter(char32_t c)
{
    switch (c) {
    case U'\n':
    case U'\r': return 0xff0d; // Return
    case U'\t': return 0xff09; // Tab
    case U'\b': return 0xff08; // BackSpace
    }
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return 0;
    if (c < 0x100)
        return c; // Latin-1 keysyms are the code points themselves
    return 0x01000000 | c;
}

} // namespace orvane::host
