// The user's preferred language on a POSIX system, found in the environment
// as gettext finds the language of messages: LANGUAGE first (a list, the
// first entry counts), unless the locale is the plain "C" one, then LC_ALL,
// LC_MESSAGES and LANG. An empty variable counts as unset.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::string PlatformUserLanguage()
{
    const char* locale = Variable("LC_ALL");
    if (!locale) locale = Variable("LC_MESSAGES");
    if (!locale) locale = Variable("LANG");
    const std::string messages = locale ? locale : "C";
    // Under the "C" locale gettext passes LANGUAGE over: programs there speak
    // the language POSIX defines for them.
    if (messages == "C" || messages == "POSIX") return messages;
    if (const char* list = Variable("LANGUAGE")) {
        const std::string entries = list;
        std::size_t start = 0;
        while (start <= entries.size()) {
            std::size_t end = entries.find(':', start);
            if (end == std::string::npos) end = entries.size();
            if (end > start) return entries.substr(start, end - start);
            start = end + 1;
        }
    }
    return messages;
}
