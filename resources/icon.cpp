// Icon 100: the program's one icon, a 32 x 32 PNG in 16 colours.
#include "resources/embedded.h"
#include "resources/resources.h"

bool FindIconResource(int id, const std::uint8_t** data, std::size_t* size)
{
    if (id != ICON_ID) return false;
    *data = EmbeddedIconPng;
    *size = EmbeddedIconPngSize;
    return true;
}
