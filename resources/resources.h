// The program's resources as data: menu, dialog templates, icon, sounds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

extern const MenuItemTemplate KvMenu[];          // "KV_MENU"
extern const DialogTemplate SettingsDialogTemplate; // resource 500
extern const DialogTemplate AboutDialogTemplate;    // "ABOUTDLG"

// Looks a dialog up by its resource name ("#500", "ABOUTDLG"); null when unknown.
const DialogTemplate* FindDialogResource(const char* name);
// Looks a "WAVE" resource up by name; false when unknown.
bool FindWaveResource(const char* name, const std::uint8_t** data, std::size_t* size);

constexpr int ICON_ID = 100;
// The icon as a PNG image (32 x 32, 16 colours); false when unknown.
bool FindIconResource(int id, const std::uint8_t** data, std::size_t* size);
