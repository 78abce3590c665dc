/*
 * Rewrites a workbook package entry by entry into a new package, inserting the legend frame into
 * every chart part. FrameChartLegends walks the source with minizip, and ReadCurrentEntry inflates
 * each entry into memory. AddLegendFrame then edits the chart XML, and WriteEntry deflates each
 * entry into the target under its old name and DOS date. Both archives are closed by their
 * unique_ptr deleters, and the target's close result is recorded through ZipCloser, so a failed
 * final write is still reported.
 */
#include "LegendFrame.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace truvex {

bool AddLegendFrame(std::string& chartXml)
{
    const std::size_t open = chartXml.find("<c:legend>");
    // Only the first legend is examined. The closing tag is searched from the opening one, so an
    // earlier closing tag is not matched. If open is npos, the search from npos also returns npos,
    // so both cases reach the false return.
    const std::size_t close = chartXml.find("</c:legend>", open);
    if (open == std::string::npos || close == std::string::npos)
        return false;
    // The view runs from the opening tag up to, but not including, the closing one, so the spPr
    // check covers only this legend.
    const std::string_view legend = std::string_view(chartXml).substr(open, close - open);
    if (legend.find("<c:spPr>") != std::string_view::npos)
        return false;
    const std::size_t text = legend.find("<c:txPr>");
    // Shape properties go right before txPr when there is one, else right before the closing tag.
    // For example, with open 100 and txPr at offset 40, the text goes in at 140. The view is not
    // used after this insert, which may move the string's buffer.
    chartXml.insert(text == std::string_view::npos ? close : open + text, kLegendFrameXml);
    return true;
}

namespace {

bool IsChartPart(std::string_view name)
{
    // Matches names such as xl/charts/chart1.xml; every other part is copied unchanged.
    return name.starts_with("xl/charts/chart") && name.ends_with(".xml");
}

struct UnzipCloser {
    void operator()(void* file) const { unzClose(file); }
};
// A deleter cannot usefully throw, so a failing zipClose only sets the flag that FrameChartLegends
// checks after the target's scope ends.
struct ZipCloser {
    bool* failed;
    void operator()(void* file) const
    {
        if (zipClose(file, nullptr) != ZIP_OK)
            *failed = true;
    }
};

// One entry of the open package: its name and its uncompressed bytes.
struct Entry {
    std::string name;
    std::string bytes;
    unz_file_info64 info{};
};

bool ReadCurrentEntry(unzFile package, Entry& entry)
{
    char name[1024];
    if (unzGetCurrentFileInfo64(package, &entry.info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    entry.name = name;
    if (unzOpenCurrentFile(package) != UNZ_OK)
        return false;
    entry.bytes.clear();
    char buffer[65536];
    int read = 0;
    // Reads in 64 KiB chunks until unzReadCurrentFile returns 0 at the end or a negative error.
    // Only 0 counts as success.
    while ((read = unzReadCurrentFile(package, buffer, sizeof buffer)) > 0)
        entry.bytes.append(buffer, static_cast<std::size_t>(read));
    // The entry is closed even after a read error, before both results are combined.
    return unzCloseCurrentFile(package) == UNZ_OK && read == 0;
}

bool WriteEntry(zipFile package, const Entry& entry)
{
    zip_fileinfo info{};
    info.dosDate = entry.info.dosDate;
    // Zip64 records are requested only when the data reaches 0xffffffff bytes.
    if (zipOpenNewFileInZip64(package, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, entry.bytes.size() >= 0xffffffffu) != ZIP_OK)
        return false;
    // An empty entry writes no data but is still opened and closed, so it appears in the target.
    const bool written =
        entry.bytes.empty() ||
        zipWriteInFileInZip(package, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(package) == ZIP_OK && written;
}

}  // namespace

void FrameChartLegends(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::unique_ptr<void, UnzipCloser> source(unzOpen64(from.c_str()));
    if (!source)
        throw std::runtime_error(from.string() + ": cannot be read as a workbook package");
    bool closeFailed = false;
    {
        const std::unique_ptr<void, ZipCloser> target(zipOpen64(to.c_str(), APPEND_STATUS_CREATE),
                                                      ZipCloser{&closeFailed});
        if (!target)
            throw std::runtime_error(to.string() + ": cannot be written");
        // One Entry is reused for every part; ReadCurrentEntry clears its bytes each time.
        Entry entry;
        int status = unzGoToFirstFile(source.get());
        for (; status == UNZ_OK; status = unzGoToNextFile(source.get())) {
            if (!ReadCurrentEntry(source.get(), entry))
                throw std::runtime_error(from.string() + ": a part of the package cannot be read");
            // A single chart part without a legend aborts the whole copy.
            if (IsChartPart(entry.name) && !AddLegendFrame(entry.bytes))
                throw std::runtime_error(from.string() + ": " + entry.name + " has no legend to frame");
            if (!WriteEntry(target.get(), entry))
                throw std::runtime_error(to.string() + ": cannot be written");
        }
        // The loop stops on any status other than UNZ_OK, and only the end of the list means every
        // entry was copied.
        if (status != UNZ_END_OF_LIST_OF_FILE)
            throw std::runtime_error(from.string() + ": the package's list of parts cannot be read");
    }
    if (closeFailed)
        throw std::runtime_error(to.string() + ": cannot be written");
}

}  // namespace truvex
