// The settings files behind the profile calls of platform.h. The format (how
// a file is read and how a key is written into it) is shared by every
// backend; where the text is kept (a file, the browser's storage) is each
// backend's own, through the store below.
#pragma once

#include <string>

enum ProfileReadResult {
    PROFILE_READ = 0,    // text holds the whole file
    PROFILE_MISSING = 1, // nothing is kept under the name
    PROFILE_UNUSABLE = 2 // something is there that cannot be read as a settings file
};

// The store, one per backend. The name is the file name the game passes (a
// bare name lives in the backend's configuration place).
ProfileReadResult ProfileStoreRead(const char* file, std::string* text);
// Replaces the whole file by text in one step: afterwards it holds either the
// old or the new text, complete. 1 on success.
int ProfileStoreReplace(const char* file, const std::string& text);
