// An output text file of the run (report, plot data, run notes, scratch
// files) written line by line, every line through the layout notation or as
// plain text.
//
// The lines go to a temporary file beside the target, which commit() (or
// the destructor) puts in its place: a run that is killed or fails to write
// leaves the previous file as it was, and a symbolic link in the target's
// place is replaced, never followed. Files that must be replaced together
// are finished one by one and then replaced by their caller (OutputSet). A
// number that is not finite is never written: it ends the run.
//
// An output that was never opened takes every line and keeps none, without
// formatting it (a non-finite number still ends the run, as it would in a
// file). An output asked to keep its text in memory keeps every line until
// its text is taken.
//
// Lines are gathered in memory and written in blocks of 64 KiB, one system
// call a block: the file system takes large writes in large pieces of its
// cache, which costs it much less than small ones. The buffers are kept
// from output to output. Every write is checked, and once one has failed
// nothing more is written and commit() reports the failure.
#pragma once

#include "file_replacement.h"
#include "layout_format.h"
#include "run_stop.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace truvex {

inline const char* const kNotFinite =
    "     ERROR -- A COMPUTED VALUE IS NOT A FINITE NUMBER; CHECK THE STIFFNESS, SPACING AND LENGTH DATA";

// A written and closed temporary file, not yet in its target's place.
struct FinishedFile {
    std::filesystem::path temporary;
    std::filesystem::path target;
    FileIdentity identity;   // of the temporary, which it keeps under any name
};

class TextOutput {
public:
    TextOutput();
    explicit TextOutput(const std::filesystem::path& path) : TextOutput() { open(path); }
    ~TextOutput();
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // False when the target is a directory, a device or another special file,
    // a file that may not be written, or when no temporary file can be
    // created beside it; problem() then says why.
    bool open(const std::filesystem::path& path);

    // Closes the file and puts it in the target's place. False when a write
    // failed or the rename did; the target is then left as it was.
    bool commit();

    // Writes the last lines and closes the temporary file, which the caller
    // then owns: it puts it in place or removes it. Nothing when a write
    // failed (the temporary is removed); problem() then says why.
    std::optional<FinishedFile> finish();

    // Drops what was written: the target stays as it was.
    void discard();

    // From now on the lines are kept in memory (what was written before is
    // dropped), until takeText().
    void keepText();
    std::string takeText();

    // Why the last open, write or commit failed, in capitals: "IT IS A
    // DIRECTORY", "NO SPACE LEFT ON DEVICE".
    const std::string& problem() const { return problem_; }

    template <class... Args>
    void write(std::string_view layout, const Args&... values)
    {
        (requireFinite(values), ...);
        if (target_ == Target::Nothing)
            return;
        layouts_.append(pending_, layout, values...);
        writeFullBlock();
    }

    // Whether the lines written are kept (in a file or in memory): lines
    // that nobody keeps need not be composed.
    bool keepsLines() const { return target_ != Target::Nothing; }

    // The layouts this file's lines are written in, for lines formatted
    // now and written later.
    LayoutCache& layouts() { return layouts_; }

    void line(std::string_view text = {})
    {
        if (target_ == Target::Nothing)
            return;
        pending_ += text;
        pending_ += '\n';
        writeFullBlock();
    }

    void blankLines(int count)
    {
        if (count > 0 && target_ != Target::Nothing)
            pending_.append(static_cast<std::size_t>(count), '\n');
        writeFullBlock();
    }

private:
    template <class T>
    static void requireFinite(const T& value)
    {
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(value))
                throw RunStop(kNotFinite);
    }

    static constexpr std::size_t kBlockSize = 64 * 1024;

    void writeFullBlock()
    {
        if (target_ == Target::File && pending_.size() >= kBlockSize)
            writePending();
    }
    void writePending();

    enum class Target { Nothing, Memory, File };
    Target target_ = Target::Nothing;
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    int fd_ = -1;             // the temporary file, open while temporary_ is set
    int writeError_ = 0;      // errno of the first failed write: the file is incomplete
    std::string problem_;
    LayoutCache layouts_;
    std::string pending_;   // lines not yet written; its storage is kept between blocks and outputs
};

}  // namespace truvex
