// UTF-8 text as the platform calls hand it out.
#pragma once

#include <cstddef>
#include <cstring>

// Copies text into a caller's buffer of size bytes, as the dialog calls do:
// at most size - 1 bytes and a closing zero, never half a character. Returns
// the bytes copied.
inline int CopyTextToBuffer(const char* text, std::size_t length, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    std::size_t n = length < static_cast<std::size_t>(size - 1) ? length : static_cast<std::size_t>(size - 1);
    while (n > 0 && n < length && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    if (n > 0) std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}
