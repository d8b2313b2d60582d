// The settings files behind the profile calls of platform.h. The format (how
// a file is read and how a key is written into it) is shared by every
// backend; where the text is kept (a file, the browser's storage) is each
// backend's own, through the store below.
#pragma once

#include <cstdint>
#include <string>

enum ProfileReadResult {
    PROFILE_READ = 0,    // text holds the whole file
    PROFILE_MISSING = 1, // nothing is kept under the name
    PROFILE_UNUSABLE = 2 // something is there that cannot be read as a settings file
};

// What tells one state of a file from another without reading it.
struct ProfileStamp {
    std::uint64_t volume = 0, file = 0, size = 0, modified = 0, changed = 0;
    friend bool operator==(const ProfileStamp&, const ProfileStamp&) = default;
};

// The store, one per backend. The name is the file name the game passes (a
// bare name lives in the backend's configuration place).
ProfileReadResult ProfileStoreRead(const char* file, std::string* text);
// Replaces the whole file by text in one step: afterwards it holds either the
// old or the new text, complete. 1 on success.
int ProfileStoreReplace(const char* file, const std::string& text);
// Tells the player that a save of the file failed and why (a file store: one
// line on standard error naming the file; the page: its notice). The stores
// say so themselves for the failures of ProfileStoreReplace.
void ProfileStoreReportUnsaved(const char* file, const char* reason);
// 1 when the stamp of a regular file is known and its last write is old
// enough that any later write gives it another stamp; 0 otherwise (a store
// that cannot tell says 0, and the file is then read at every call).
int ProfileStoreStamp(const char* file, ProfileStamp* stamp);

// Called, when set, by a file store after the temporary file of a replacement
// is written and locked and before it takes the file's place: lets a test
// hold a save open there.
extern void (*ProfileStoreBeforeRename)();
