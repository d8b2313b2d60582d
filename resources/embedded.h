// Files built into the program: the sounds and the icon, as byte arrays made
// by resources/embed.cmake from resources/put.wav, bomb.wav and icon.png.
#pragma once

#include <cstddef>
#include <cstdint>

extern const std::uint8_t EmbeddedPutWav[];
extern const std::size_t EmbeddedPutWavSize;
extern const std::uint8_t EmbeddedBombWav[];
extern const std::size_t EmbeddedBombWavSize;
extern const std::uint8_t EmbeddedIconPng[];
extern const std::size_t EmbeddedIconPngSize;
