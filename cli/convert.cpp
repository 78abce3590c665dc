#include "convert.h"

#include "cli_error.h"

#include "platform/FileAccess.h"
#include "platform/TemporaryFolder.h"
#include "project/TextFile.h"
#include "session/ProjectSession.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>

namespace truvex {

namespace {

namespace fs = std::filesystem;

// A message on one console line: the reader's line break becomes a blank.
std::string OneLine(std::string message)
{
    std::replace(message.begin(), message.end(), '\r', ' ');
    return message;
}

// One name per file however it was written ("p.tx4d", "./p.tx4d").
std::string SameFileKey(const std::string& file)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(file), error);
    return (error ? fs::absolute(file).lexically_normal() : canonical).string();
}

bool IsReadOnly(const fs::path& file, fs::file_status status)
{
    // The permission bits count even for a user who may write anything.
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & anyWrite) == fs::perms::none || !IsWritableFile(file);
}

// A file that a conversion writes, first into its scratch folder.
struct ConvertedFile {
    fs::path written;  // in the scratch folder
    fs::path target;   // beside the file converted
};

// Remembers what the call has been given and has written, so that no file
// of the call is written over: not an input, not another file's result, not
// a file that was there before unless --overwrite allows it.
class TargetGuard {
public:
    TargetGuard(const std::vector<std::string>& inputs, bool overwrite) : overwrite_(overwrite)
    {
        for (const std::string& input : inputs)
            inputs_.insert(SameFileKey(input));
    }

    // Why `target` may not be written for the conversion of `input`; empty
    // when it may.
    std::string Refusal(const std::string& input, const fs::path& target) const
    {
        const std::string key = SameFileKey(target.string());
        const std::string name = target.string();
        if (written_.count(key))
            return name + " was written for another file of this call; it is not replaced";
        if (inputs_.count(key) && key != SameFileKey(input))
            return name + " is another file of this call; it is not replaced";
        std::error_code error;
        const fs::file_status status = fs::symlink_status(target, error);
        if (!fs::exists(status))
            return {};
        if (fs::is_symlink(status) || !fs::is_regular_file(status))
            return name + " exists and is not a regular file; it is not replaced";
        if (IsReadOnly(target, status))
            return name + " exists and is read-only; it is not replaced";
        if (!overwrite_)
            return name + " exists; give --overwrite to replace it";
        return {};
    }

    void Written(const fs::path& target) { written_.insert(SameFileKey(target.string())); }

private:
    bool overwrite_;
    std::set<std::string> inputs_;
    std::set<std::string> written_;
};

// Converts `file` inside `scratch`, so that nothing beside it is written
// or deleted before the whole project (every stage) has been read and saved.
// Returns the files written, the project file first.
std::vector<ConvertedFile> ConvertInScratch(ProjectSession& session, const std::string& file, FileLayout layout,
                                            const fs::path& scratch)
{
    const fs::path source = fs::path(file);
    const fs::path copy = scratch / source.filename();
    // ReadFileContent refuses folders, pipes and devices before opening.
    WriteTextFile(copy.string(), ReadFileContent(file));

    session.Open(copy.string(), layout);
    TProgramData& project = session.Project();
    if (project.StageCount > 1) {
        project.SplitStagedProject(layout);
        // An older layout's stages were read while being rewritten; a
        // current one's are only split, and a bad stage must stop it alike.
        if (layout == FileLayout::Current)
            project.ReadEveryStage();
    }
    fs::path converted = copy;
    converted.replace_extension(".tx5d");
    project.SaveProjectAs(converted.string());

    fs::path target = source;
    target.replace_extension(".tx5d");
    std::vector<ConvertedFile> files{{converted, target}};
    if (project.StageCount > 1)
        for (int stage = 1; stage <= project.StageCount; ++stage)
            files.push_back({TProgramData::StageFileOf(converted.string(), stage),
                             TProgramData::StageFileOf(target.string(), stage)});
    return files;
}

}  // namespace

int convertProjectFiles(const std::vector<std::string>& files, int filter, bool overwrite, std::ostream& out,
                        std::ostream& err)
{
    int status = 0;
    ProjectSession session;
    TargetGuard guard(files, overwrite);
    for (const std::string& file : files) {
        const FileLayout layout = filter > 0 ? LayoutFromFilter(filter) : LayoutFromExtension(file);
        try {
            const TTemporaryFolder scratch;
            const std::vector<ConvertedFile> converted = ConvertInScratch(session, file, layout, scratch.Path());
            for (const ConvertedFile& each : converted)
                if (const std::string refusal = guard.Refusal(file, each.target); !refusal.empty())
                    throw EInOutError(refusal);
            for (const ConvertedFile& each : converted) {
                WriteTextFile(each.target.string(), ReadFileContent(each.written.string()));
                guard.Written(each.target);
            }
            const std::size_t stageFiles = converted.size() - 1;
            out << file << ": saved as " << converted.front().target.string()
                << (stageFiles > 0 ? " with " + std::to_string(stageFiles) + " stage files" : "") << '\n';
        } catch (const std::exception& error) {
            // Any failure of one file is that file's line; the others are
            // converted still.
            err << file << ": " << OneLine(error.what()) << '\n';
            status = kExitFailed;
        }
    }
    return status;
}

namespace {

struct ConvertCommand {
    int filter = 0;
    bool overwrite = false;
    std::vector<std::string> files;
};

ConvertCommand parseCommand(const std::vector<std::string>& arguments)
{
    ConvertCommand command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--layout") {
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : std::string();
            if (value.size() != 1 || value[0] < '1' || value[0] > '5')
                throw CliError("truvex-run: --layout needs a number from 1 to 5", kExitUsage);
            command.filter = value[0] - '0';
        } else if (arguments[i] == "--overwrite") {
            command.overwrite = true;
        } else {
            command.files.push_back(arguments[i]);
        }
    }
    if (command.files.empty())
        throw CliError("", kExitUsage);
    return command;
}

}  // namespace

int convertMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    try {
        const ConvertCommand command = parseCommand(arguments);
        return convertProjectFiles(command.files, command.filter, command.overwrite, out, err);
    } catch (const CliError& error) {
        return reportError(error, err, std::string("Usage:\n") + kConvertUsage);
    }
}

}  // namespace truvex
