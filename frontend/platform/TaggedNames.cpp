/*
 * Builds and recognizes names that carry a process number after a prefix. TaggedName makes this
 * process's name. RemoveStaleEntries lists a folder, reads each name's number back through
 * OwnerNamed, and removes an entry only when that process is gone and the entry has the wanted
 * type and owner.
 */
#include "TaggedNames.h"

#include <optional>
#include <random>
#include <string>

namespace truvex::platform {

namespace {

using NativeString = std::filesystem::path::string_type;

// The process named in `name` after `prefix`; none when the name is not
// "PREFIX<digits>-<something>".
std::optional<system::ProcessId> OwnerNamed(const NativeString& name, const NativeString& prefix)
{
    if (!name.starts_with(prefix))
        return std::nullopt;
    system::ProcessId owner = 0;
    std::size_t at = prefix.size();
    const std::size_t firstDigit = at;
    // Ten digits at most: as long as any process number, and the sum
    // never overflows.
    for (; at < name.size() && at - firstDigit < 10 && name[at] >= '0' && name[at] <= '9'; ++at)
        owner = owner * 10 + static_cast<system::ProcessId>(name[at] - '0');
    // With prefix "truvex-run-", the name "truvex-run-1234-ab" gives 1234. "truvex-run-1234-"
    // gives none, since nothing follows the hyphen, and so does "truvex-run-0-ab". An eleventh
    // digit stops the loop on a digit instead of the hyphen, so that name gives none too.
    if (at == firstDigit || owner == 0 || at + 1 >= name.size() || name[at] != '-')
        return std::nullopt;
    return owner;
}

}  // namespace

std::filesystem::path TaggedName(const std::filesystem::path& prefix)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string tag = std::to_string(system::CurrentProcess()) + "-";
    for (int i = 0; i < 6; ++i)
        tag += kLetters[random() % (sizeof kLetters - 1)];
    std::filesystem::path name = prefix;
    // The path's += appends with no separator, so prefix "truvex-run-" gives a name such as
    // "truvex-run-4321-k3x9qa".
    name += tag;
    return name;
}

void RemoveStaleEntries(const std::filesystem::path& folder, const std::filesystem::path& prefix,
                        system::EntryType type)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        const std::optional<system::ProcessId> owner = OwnerNamed(path.filename().native(), prefix.native());
        if (!owner || system::IsAlive(*owner))
            continue;
        std::error_code unreadable;
        // A link has its own entry type, so it never matches a folder or a regular file and is
        // passed over.
        if (system::EntryTypeOf(path, unreadable) != type || !system::BelongsToThisUser(path))
            continue;
        std::error_code ignored;
        if (type == system::EntryType::Folder)
            std::filesystem::remove_all(path, ignored);
        else
            std::filesystem::remove(path, ignored);
    }
}

}  // namespace truvex::platform
