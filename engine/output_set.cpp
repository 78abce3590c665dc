#include "output_set.h"

#include "file_replacement.h"
#include "run_stop.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

namespace truvex {
namespace {

// The record's fields are separated by NUL characters, which no path holds.
constexpr std::string_view kRecordHeading = "TRUVEX OUTPUT SET 1";
constexpr std::string_view kRecordEnd = "END";
// Three entries of two paths and two numbers: a longer file is no record.
constexpr std::size_t kLongestRecord = 64 * 1024;

struct RecordEntry {
    std::filesystem::path target;
    std::filesystem::path temporary;
    FileIdentity identity;
};

// The beginning of every record, written when a run takes it.
std::string recordHeading() { return std::string(kRecordHeading) + '\0'; }

// The rest of a complete record, written when the outputs are complete.
std::string recordEntries(const std::vector<FinishedFile>& files)
{
    std::string text;
    for (const FinishedFile& file : files) {
        for (const std::string& field :
             {file.target.string(), file.temporary.string(), std::to_string(file.identity.device),
              std::to_string(file.identity.inode)}) {
            text += field;
            text += '\0';
        }
    }
    text += kRecordEnd;
    text += '\0';
    return text;
}

// The entries of a complete record, or nothing when `text` is not one.
std::optional<std::vector<RecordEntry>> parseRecord(std::string_view text)
{
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (fields.size() < 2 || fields.front() != kRecordHeading || fields.back() != kRecordEnd ||
        (fields.size() - 2) % 4 != 0)
        return std::nullopt;
    std::vector<RecordEntry> entries;
    for (std::size_t i = 1; i + 1 < fields.size(); i += 4) {
        RecordEntry entry{std::filesystem::path(fields[i]), std::filesystem::path(fields[i + 1]), {}};
        for (auto [field, number] : {std::pair{fields[i + 2], &entry.identity.device},
                                     std::pair{fields[i + 3], &entry.identity.inode}}) {
            const auto [last, error] = std::from_chars(field.data(), field.data() + field.size(), *number);
            if (error != std::errc() || last != field.data() + field.size())
                return std::nullopt;
        }
        if (entry.target.empty() || entry.temporary.empty())
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Whether `text` is the beginning of a record: a part of its heading, or
// the heading and more.
bool isStartOfRecord(std::string_view text)
{
    const std::string heading = recordHeading();
    return heading.starts_with(text) || text.starts_with(heading);
}

// Reads all of a small file; nothing when it is longer than a record.
std::optional<std::string> readSmallFile(int fd)
{
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return text;
        text.append(block, static_cast<std::size_t>(got));
        if (text.size() > kLongestRecord)
            return std::nullopt;
    }
}

bool writeAllOf(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Removes `path` unless it is the project file under another name.
void removeUnlessProject(const std::filesystem::path& path, const std::filesystem::path& project)
{
    if (!isSameFile(path, project))
        ::unlink(path.c_str());
}

// Gives the target of a record entry its recorded file, wherever the kill
// left it. The project file is never replaced.
void finishEntry(const RecordEntry& entry, const std::filesystem::path& project)
{
    const bool targetIsNew = identityOf(entry.target) == entry.identity;
    const std::optional<FileIdentity> underTemporaryName = identityOf(entry.temporary);
    if (!targetIsNew && underTemporaryName == entry.identity && !isSameFile(entry.target, project)) {
        replaceFile(entry.temporary, entry.target);
        return;
    }
    // Either the target holds its new file and the temporary name the old
    // one, or the target is the project: the temporary goes.
    if (underTemporaryName)
        removeUnlessProject(entry.temporary, project);
}

enum class LeftRecord { Absent, Finished, InUse, NotARecord };

// Finishes the commit record at `record` when its writer has ended, and
// removes the temporaries of ended writers beside the recorded targets and
// `targets`.
LeftRecord finishLeftRecord(const std::filesystem::path& record, std::vector<std::filesystem::path> targets,
                            const std::filesystem::path& project)
{
    // Another run may finish the same record at the same time; the one that
    // takes its lock second finds its name gone or given to a new record.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? LeftRecord::Absent : LeftRecord::NotARecord;
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return LeftRecord::NotARecord;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return LeftRecord::InUse;
        }
        if (identityOf(record) != FileIdentity{status.st_dev, status.st_ino}) {
            ::close(fd);
            continue;
        }
        const std::optional<std::string> text = readSmallFile(fd);
        const std::optional<std::vector<RecordEntry>> entries = text ? parseRecord(*text) : std::nullopt;
        // A record cut short was left by a run killed before its outputs
        // were complete: nothing was replaced, only its temporaries go.
        if (!entries && !(text && isStartOfRecord(*text))) {
            ::close(fd);
            return LeftRecord::NotARecord;
        }
        for (const RecordEntry& entry : entries.value_or(std::vector<RecordEntry>{})) {
            finishEntry(entry, project);
            targets.push_back(entry.target);
        }
        removeStaleTemporaries(targets, project);
        ::unlink(record.c_str());
        ::close(fd);
        return LeftRecord::Finished;
    }
    return LeftRecord::InUse;
}

std::string named(const char* what, const std::filesystem::path& path)
{
    return std::string(what) + " " + shownText(path.string());
}

std::string inUseMessage(const std::filesystem::path& record)
{
    return "THE OUTPUTS ARE BEING REPLACED BY ANOTHER RUN (" + named("COMMIT RECORD", record) + ")";
}

}  // namespace

std::string commitRecordText(const std::vector<FinishedFile>& files)
{
    return recordHeading() + recordEntries(files);
}

OutputSet::OutputSet(const RunRequest& request)
    : project_(request.projectFile),
      record_(recordFor(request.reportFile)),
      outputs_{{{{}, request.reportFile, "THE REPORT FILE"},
                {{}, request.plotFile, "THE PLOT-DATA FILE"},
                {{}, request.notesFile, "THE RUN-NOTES FILE"}}}
{
}

OutputSet::~OutputSet()
{
    for (Output& output : outputs_)
        output.file.discard();
    removeFinished();
    releaseRecord();
}

std::filesystem::path OutputSet::recordFor(const std::filesystem::path& reportFile)
{
    std::filesystem::path record = reportFile;
    record += ".commit";
    return record;
}

std::optional<std::string> OutputSet::namingProblem() const
{
    struct Named {
        const std::filesystem::path& path;
        const char* what;
    };
    const Named files[] = {{project_, "THE PROJECT FILE"},
                           {outputs_[0].path, outputs_[0].what},
                           {outputs_[1].path, outputs_[1].what},
                           {outputs_[2].path, outputs_[2].what},
                           {record_, "THE COMMIT RECORD OF THE OUTPUTS"}};
    std::vector<FileKey> keys;
    for (const Named& file : files) {
        if (file.path.empty())
            return std::string(file.what) + " HAS NO NAME";
        keys.push_back(fileKeyOf(file.path));
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (keys[i].isSameFileAs(keys[j]))
                return named(files[i].what, files[i].path) + " IS " + files[j].what;
    return std::nullopt;
}

std::optional<std::string> OutputSet::open()
{
    if (std::optional<std::string> problem = namingProblem())
        return problem;
    if (std::optional<std::string> problem = claimRecord())
        return problem;
    for (Output& output : outputs_)
        if (!output.file.open(output.path)) {
            const std::string message = "CANNOT CREATE " + named(output.what, output.path) + ": " +
                                        output.file.problem();
            for (Output& opened : outputs_)
                opened.file.discard();
            releaseRecord();
            return message;
        }
    return std::nullopt;
}

// Step 1 of the protocol: the record, created, locked and headed, or the
// message of why it cannot be.
std::optional<std::string> OutputSet::claimRecord()
{
    const std::vector<std::filesystem::path> targets = {outputs_[0].path, outputs_[1].path, outputs_[2].path};
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(record_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // The record lies beside the report: what keeps it from being
            // created there keeps the report too.
            if (errno != EEXIST)
                return "CANNOT CREATE " + named(outputs_[0].what, outputs_[0].path) + ": " + systemReason(errno);
            const LeftRecord left = finishLeftRecord(record_, targets, project_);
            if (left == LeftRecord::NotARecord)
                return "CANNOT REPLACE THE OUTPUTS: " + shownText(record_.string()) + " IS NOT A COMMIT RECORD";
            if (left == LeftRecord::InUse)
                return inUseMessage(record_);
            continue;
        }
        // Another run may have found the new, still empty record unlocked
        // and removed it as left over: then this run starts again.
        struct stat status {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &status) != 0 ||
            identityOf(record_) != FileIdentity{status.st_dev, status.st_ino}) {
            ::close(fd);
            continue;
        }
        recordFd_ = fd;
        if (!writeAllOf(fd, recordHeading())) {
            const std::string message = "CANNOT WRITE " + named("THE COMMIT RECORD", record_) + ": " + systemReason(errno);
            releaseRecord();
            return message;
        }
        return std::nullopt;
    }
    return inUseMessage(record_);
}

std::optional<std::string> OutputSet::commit()
{
    for (Output& output : outputs_) {
        std::optional<FinishedFile> finished = output.file.finish();
        if (!finished) {
            const std::string message = "CANNOT WRITE " + named(output.what, output.path) + ": " +
                                        output.file.problem();
            for (Output& other : outputs_)
                other.file.discard();
            removeFinished();
            releaseRecord();
            return message;
        }
        finished_.push_back(std::move(*finished));
    }

    // Step 2: the record names the three files.
    if (!writeAllOf(recordFd_, recordEntries(finished_))) {
        const std::string message = "CANNOT WRITE " + named("THE COMMIT RECORD", record_) + ": " + systemReason(errno);
        removeFinished();
        releaseRecord();
        return message;
    }
    for (std::size_t i = 0; i < finished_.size(); ++i)
        if (!replaceFile(finished_[i].temporary, finished_[i].target)) {
            // The record stays, naming the temporaries not yet in place: the
            // next run of the project finishes the set.
            const std::string message =
                "CANNOT REPLACE " + named(outputs_[i].what, outputs_[i].path) + ": " + systemReason(errno);
            finished_.clear();
            ::close(recordFd_);
            recordFd_ = -1;
            return message;
        }
    finished_.clear();
    releaseRecord();
    return std::nullopt;
}

void OutputSet::releaseRecord()
{
    if (recordFd_ < 0)
        return;
    ::unlink(record_.c_str());
    ::close(recordFd_);
    recordFd_ = -1;
}

void OutputSet::removeFinished()
{
    for (const FinishedFile& file : finished_)
        ::unlink(file.temporary.c_str());
    finished_.clear();
}

}  // namespace truvex
